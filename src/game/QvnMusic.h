#pragma once
// The game's music lists by style: the main object's music operations play
// from it, and the start-up fills it.
class CQvEMusicCollection;

CQvEMusicCollection& QvnMusicCollection();

// The start-up's music: the list "music" of the folder "sfx\music" read into
// the collection, which is loaded anew.
void QvnLoadMusic();
