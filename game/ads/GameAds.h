#pragma once
// Registers the cross-promotion types.
void RegisterGameAdsTypes();
