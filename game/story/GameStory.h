#pragma once
// Registers the story's types: the story script, scene events and click effects, dialogs and slide
// shows, doors and keys.
void RegisterGameStoryTypes();
