#pragma once
// Registers the interface's component and record types.
void RegisterGameUiTypes();
