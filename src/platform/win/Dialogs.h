#pragma once
// Message boxes and the assert dialog. With a display they are SDL message
// boxes; without one (or when SDL cannot show one) they go to the terminal.
#include "platform/win/WinTypes.h"

namespace plat {

inline constexpr UINT MB_OK = 0x00000000u;
inline constexpr UINT MB_ICONERROR = 0x00000010u;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030u;
inline constexpr int IDOK = 1;

// True on a desktop session, where a person can answer a dialog. A display
// alone (a virtual one, as on a server or in tests) is not one: nobody
// would see the dialog.
bool HasDesktop();

// Where a message box may show: only on a desktop, where a person answers
// it, or on any display (the message of a start that failed: whoever started
// the game there sees why it ended).
enum class EMessageBoxWhere
{
    Desktop,
    AnyDisplay,
};

// Shows a modal message, its lines wrapped as a message box wraps them;
// returns IDOK once it is dismissed. Where it may not show (or the display
// cannot show it) it is written to the terminal instead. SIGTERM and SIGINT
// end the program while the message waits, and take the box away.
int MessageBox(const char* text, const char* caption, UINT flags, EMessageBoxWhere where = EMessageBoxWhere::Desktop);

// Buttons of the assert dialog, as the dialog reports them; 0 when no dialog
// could be shown.
inline constexpr int IDC_ASSERT_DEBUG = 1001;
inline constexpr int IDC_ASSERT_ALWAYS = 1002;
inline constexpr int IDC_ASSERT_CONTINUE = 1003;

// The assert dialog: "Qv Assert" with the expression, file, function and
// line and the buttons "&Depurar", "&Continuar" and "Continuar &Siempre".
// Without a display the assert is written to the terminal and the answer is
// the policy of the environment variable QVENDO_ASSERT ("continue", the
// default, "always" or "debug").
// answeredByPerson (when given) tells whether a person pressed a button, or
// the answer came without one (no display: the policy's answer at once).
int AssertDialog(const char* expression, const char* file, const char* function, UINT line,
                 bool* answeredByPerson = nullptr);

bool IsDebuggerPresent();
// Stops in the debugger when one is attached; does nothing otherwise.
void DebugBreak();

} // namespace plat
