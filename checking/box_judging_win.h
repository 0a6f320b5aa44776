#pragma once
// Judging one answer box: verdict label, solve effects, score refresh.

#include <windows.h>

namespace varlo {

// Judges answer box `boxId` (4001 .. 4000 + N x P) of the question pane `pane`.
void judgeAnswerBox(HWND pane, int boxId);

}  // namespace varlo
