#pragma once
// Registers the creatures and combat types and connects the weapons' hit effects to the aim scanner.
void RegisterGameCreaturesTypes();
