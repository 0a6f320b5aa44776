#include "questions/media_win.h"

namespace varlo {
namespace {

constexpr char kNoPlayerText[] =
    "Le lecteur multim\xe9" "dia n'est pas disponible dans cette version : "
    "les sons et les vid\xe9" "os de ce varlo ne peuvent pas \xea" "tre jou\xe9" "s.";
constexpr char kNoPlayerCaption[] = "VARLO";

}  // namespace

void startMediaHost(const QuizState&) {}

void shutdownMediaHost(const QuizState&, HWND) {}

bool setUpPlayer(HWND mediaWindow, int) {
    MessageBoxA(GetParent(mediaWindow), kNoPlayerText, kNoPlayerCaption, MB_OK | MB_ICONINFORMATION);
    return false;
}

}  // namespace varlo
