// Entry point of every quiz executable: the quiz's block 0 is the constant the
// executable defines, its other blocks and pictures are its resources.

#include <windows.h>

#include "app/player_win.h"
#include "content/package_loader_win.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return varlo::runPlayer(instance, varloStoredBlock0); }
