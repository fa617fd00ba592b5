#pragma once
// The game's music lists by style: the main object's music operations play
// from it, and the start-up fills it.
class CQvEMusicCollection;

CQvEMusicCollection& QvnMusicCollection();
