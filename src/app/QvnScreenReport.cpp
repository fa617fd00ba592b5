#include "app/QvnScreenReport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/QvnApplication.h"
#include "core/QvECrc32.h"
#include "game/QvnGameOptions.h"
#include "game/QvnMain.h"
#include "match/QvnSimMain.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "screens/QvnAnimBuilders.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/controls/QvEUIListBox.h"
#include "ui/controls/QvEUIWindow.h"

namespace {
std::string g_sReportPath;
unsigned g_uFrames = 0;

// What an element shows in words: its caption, else the first caption among its children that have no name
// of their own (a badge's number, a button's label), "" when none.
const CQvEString* ShownCaption(const CQvEUIElement* element, bool own)
{
    if (!element->m_bVisible || (!own && !element->m_Name.IsEmpty()))
        return nullptr;
    if (element->m_Caption.Length() > 0)
        return &element->m_Caption;
    for (uint32_t i = 0; i < element->m_aChildren.count; ++i)
        if (const CQvEString* caption = ShownCaption(element->m_aChildren[i], false))
            return caption;
    return nullptr;
}

// Text on one line of the report (a line break in it would start another).
void AppendLine(std::string& out, const char* text)
{
    for (const char* c = text; *c; ++c)
        out += (*c == '\n' || *c == '\r') ? ' ' : *c;
    out += '\n';
}

void ReportBox(const CQvEBox2& box, bool enabled, const char* name, const char* item, std::string& out)
{
    const CQvEVector2 a = g_pQvEUI->LayoutToPixels(box.min.x, box.min.y);
    const CQvEVector2 b = g_pQvEUI->LayoutToPixels(box.max.x, box.max.y);
    char line[96];
    std::snprintf(line, sizeof line, "element %d %d %d %d %d ", static_cast<int>(a.x), static_cast<int>(a.y),
                  static_cast<int>(b.x - a.x), static_cast<int>(b.y - a.y), enabled ? 1 : 0);
    out += line;
    // The name is the rest of the line; a line break in it would start another.
    for (const char* text : {name, item})
        for (const char* c = text; c && *c; ++c)
            out += (*c == '\n' || *c == '\r') ? ' ' : *c;
    out += '\n';
}

// A list's rows are drawn, not elements: each shown row as "<list>/<its text>", so that a driver can pick one by
// its text. A combo box's open list goes by the box's name.
void ReportListRows(const CQvEUIElement* element, std::string& out)
{
    const CQvEUIElement* named = element->m_Name.IsEmpty() ? element->m_pParent : element;
    if (!named || named->m_Name.IsEmpty() || (named != element && named->m_iType != CQvEUIElement::TYPE_COMBO_BOX))
        return;
    const auto* list = static_cast<const CQvEUIListBox*>(element);
    const CQvEBox2 box = list->GetAbsBox();
    const float height = list->GetRowHeight();
    const std::string prefix = std::string(named->m_Name.c_str()) + "/";
    for (int32_t r = 0; r < list->GetVisibleRows() && list->m_iFirstShown + r < list->GetCount(); ++r)
    {
        const float top = box.min.y + list->m_aPadding[1] + height * static_cast<float>(r);
        ReportBox(CQvEBox2(box.min.x, top, box.max.x, top + height), element->m_bEnabled, prefix.c_str(),
                  list->GetItem(list->m_iFirstShown + r), out);
    }
}

void ReportTree(const CQvEUIElement* element, std::string& out)
{
    if (!element->m_bVisible || !g_pQvEUI)
        return;
    if (!element->m_Name.IsEmpty())
    {
        ReportBox(element->GetAbsBox(), element->m_bEnabled, element->m_Name.c_str(), nullptr, out);
        // The words it shows, on a line of their own after it.
        if (const CQvEString* caption = ShownCaption(element, true))
        {
            out += "caption ";
            AppendLine(out, caption->c_str());
        }
        // A window fading out after its close still takes the clicks over it (a modal one, all of them): a
        // driver waits for it to go.
        if (element->m_iType == CQvEUIElement::TYPE_WINDOW && static_cast<const CQvEUIWindow*>(element)->IsClosing())
            out += "closing\n";
    }
    if (element->m_iType == CQvEUIElement::TYPE_LIST_BOX)
        ReportListRows(element, out);
    for (uint32_t i = 0; i < element->m_aChildren.count; ++i)
        ReportTree(element->m_aChildren[i], out);
}
} // namespace

void QvnReadTestSettings()
{
    if (const char* path = std::getenv("QV_SCREEN_REPORT"); path && *path)
        g_sReportPath = path;
    if (const char* seed = std::getenv("QV_SEED"); seed && *seed)
    {
        char* end = nullptr;
        const unsigned long value = std::strtoul(seed, &end, 10);
        if (end && *end == '\0' && value > 0 && value <= 0xFFFFFFFFul)
        {
            SQvnGameOptions& options = QvnGameOptions();
            options.bFixedSeed = true;
            options.uSeed = static_cast<uint32_t>(value);
            QvSRand(options.uSeed);
            QvnAnim::SeedInterfaceRandom(options.uSeed);
            if (g_pQvnSimMain)
                g_pQvnSimMain->SetSeed(options.uSeed);
        }
    }
}

std::string QvnScreenReportText()
{
    std::string out;
    const CQvnMain* main = g_pQvnMain;
    const IQvnScreen* current = main ? main->GetCurrentScreen() : nullptr;
    out += "screen ";
    out += main && !main->GetCurrentScreenName().IsEmpty() ? main->GetCurrentScreenName().c_str() : "-";
    out += "\npending ";
    out += main && !main->m_sNextScreen.IsEmpty() ? main->m_sNextScreen.c_str() : "-";
    out += "\nswitching ";
    out += main && main->m_bSwitching ? "1" : "0";
    out += "\nlocked ";
    out += current && current->m_bLocked ? "1" : "0";
    out += '\n';
    // The 3-D match's clock (seconds of play), its speed and period: a benchmark reads how fast play goes.
    if (g_pMatchClock)
    {
        char line[96];
        std::snprintf(line, sizeof line, "match %.3f %u %d\n", static_cast<double>(g_pMatchClock->GetTime()),
                      g_pQvMatchGameState ? g_pQvMatchGameState->m_iSpeed : 1u,
                      g_pQvnSimMain ? g_pQvnSimMain->m_iPeriod : -1);
        out += line;
    }
    if (g_pQvEUI)
        for (uint32_t i = 0; i < g_pQvEUI->m_arrTopLevel.count; ++i)
            ReportTree(g_pQvEUI->m_arrTopLevel[i], out);
    return out;
}

void QvnWriteScreenReport()
{
    if (g_sReportPath.empty())
        return;
    // Every frame: a driver holds its input until the program has drawn a few frames past it.
    const std::string text = QvnScreenReportText();
    // Whole files only: the reader never sees half a report.
    const std::string temporary = g_sReportPath + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return;
        // The frame's end on the program's clock, for measuring how long a frame or a change took.
        static const auto s_tStart = std::chrono::steady_clock::now();
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s_tStart).count();
        char clock[48];
        std::snprintf(clock, sizeof clock, "ms %.3f\n", ms);
        out << "frame " << ++g_uFrames << '\n' << clock;
        // Of those, the frames drawn and presented; the others showed what the window showed already.
        if (g_pApp)
        {
            out << "drawn " << g_pApp->m_uFramesPresented << '\n';
            // The loop's simulated clock: it keeps pace with the wall clock while the fixed step holds.
            char simulated[48];
            std::snprintf(simulated, sizeof simulated, "clock %.4f\n", static_cast<double>(g_pApp->m_fTime));
            out << simulated;
        }
        out << text;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, g_sReportPath, ec);
}
