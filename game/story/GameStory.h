#pragma once
// Registers the story's types: the story script and its slide shows.
void RegisterGameStoryTypes();
