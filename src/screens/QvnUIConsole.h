#pragma once
// The Lua console: a panel over the top of the screen with the log the Lua
// host writes into, an input line with its history, multi-line entry, "="
// evaluation, help lookup, script reloading and the remote debugger. The
// log, the history and the print colour outlive the panel.
#include <cstdint>
#include <utility>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "ui/QvEUIElement.h"

class CQvEUIInputText;

// The printed lines with the colour each was printed in, oldest first: the
// newest kConsoleKeptLines at least, each cut at kConsoleLineLength bytes
// (the panel shows a screenful; a run that prints without end must not keep
// every line).
inline constexpr uint32_t kConsoleKeptLines = 1000;
inline constexpr uint32_t kConsoleLineLength = 4096;
extern TQvEDArray<std::pair<CQvEString, CQvEColor>> g_arrConsoleLines;
// The colour the next lines are printed in; white but while errors or help print.
extern CQvEColor g_tConsolePrintColor;
// The lines entered with Enter, oldest first: the newest kConsoleKeptLines at least.
extern TQvEDArray<CQvEString> g_arrConsoleHistory;

// Splits the text at line feeds and appends each line in the print colour.
void ConsoleAddText(const char* text);
// Opens the console when the configuration allows it and none is open.
void ConsoleOpenIfEnabled();
// The text as the inside of a double-quoted Lua literal.
CQvEString ConsoleQuoteLua(const char* text);

class CQvnUIConsole : public CQvEUIElement
{
public:
    // The panel's keys, as the interface's key messages number them.
    static constexpr uint8_t kKeyTab = 9;
    static constexpr uint8_t kKeyEnter = 13;
    static constexpr uint8_t kKeyUp = 38;
    static constexpr uint8_t kKeyDown = 40;
    static constexpr uint8_t kKeyF5 = 116;
    static constexpr uint8_t kKeyF9 = 120;

    CQvnUIConsole();
    ~CQvnUIConsole() override;

    // Closes the open console, else opens one when the configuration allows it.
    static void Toggle();
    // The open console, or null.
    static CQvnUIConsole* Get();

    // Presses of the listed keys while the input line has the focus; true when used.
    bool OnInput(const SQvEUIInput& input) override;
    // The newest lines that fit, in their colours.
    void ShowLog();

    CQvEUIInputText* GetInput() const { return m_pInput; }
    CQvEUIElement* GetLogFrame() const { return m_pLogFrame; }
    const CQvEString& GetPending() const { return m_sPending; }

private:
    void OnEnter();
    void OnTab();
    void OnUp();
    void OnDown();
    void OnReload();
    // Runs the gathered lines as one chunk ("=" in front: evaluated and printed).
    static void RunPending(const CQvEString& chunk);

    CQvEUIElement* m_pLogFrame = nullptr;
    CQvEUIInputText* m_pInput = nullptr;
    int32_t m_iHistoryIndex = -1;
    CQvEString m_sPending;
};
