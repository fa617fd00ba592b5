#include "ui/controls/QvEUIFileBrowser.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/QvECase.h"
#include "core/QvETrace.h"
#include "core/files/QvEFileManager.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUILabel.h"
#include "ui/controls/QvEUIListBox.h"

namespace {

constexpr float kWidth = 640.0f;
constexpr float kHeight = 520.0f;
constexpr float kMarginUIFileBrowser = 12.0f;
constexpr float kRowHeight = 34.0f;
constexpr const char* kUp = "..";

// A folder given with either separator and without a trailing one.
CQvEString CleanFolder(const char* folder)
{
    std::string s = folder ? folder : "";
    std::replace(s.begin(), s.end(), '/', '\\');
    while (!s.empty() && s.back() == '\\')
        s.pop_back();
    return CQvEString(s.c_str());
}

// Adds the names not listed yet, comparing without regard to case; "." and ".." never.
void AddUnique(TQvEDArray<CQvEUIFileBrowser::SEntry>& out, const TQvEDArray<CQvEString>& names, bool folders)
{
    for (uint32_t i = 0; i < names.count; ++i)
    {
        const char* name = names[i].c_str();
        if (!name[0] || std::string(name) == "." || std::string(name) == kUp)
            continue;
        bool listed = false;
        for (uint32_t j = 0; j < out.count && !listed; ++j)
            listed = out[j].m_bFolder == folders && QvStrICmp(out[j].m_sName.c_str(), name) == 0;
        if (!listed)
            out.Append(CQvEUIFileBrowser::SEntry{CQvEString(name), folders});
    }
}

} // namespace

CQvEUIFileBrowser::CQvEUIFileBrowser(const char* pattern, const char* folder, const char* currentFile)
    : CQvEUIWindow(0.0f, 0.0f, kWidth, kHeight, TITLE), m_sPattern(pattern && pattern[0] ? pattern : "*"),
      m_sStart(CleanFolder(folder)), m_sFolder(m_sStart), m_sCurrentFile(currentFile ? currentFile : "")
{
    m_Name = "file_browser";
    m_bModal = true;
    m_pFolderLabel =
        new CQvEUILabel(kMarginUIFileBrowser, kMarginUIFileBrowser, kWidth - 2.0f * kMarginUIFileBrowser, 24.0f, "");
    AddElement(m_pFolderLabel);
    m_pList =
        new CQvEUIListBox(kMarginUIFileBrowser, kMarginUIFileBrowser + 30.0f, kWidth - 2.0f * kMarginUIFileBrowser,
                          kHeight - 3.0f * kMarginUIFileBrowser - 30.0f - kRowHeight);
    m_pList->m_Name = "file_list";
    m_pList->SetCallbackSlot(OnChangeValue, &CQvEUIFileBrowser::OnRowChosen, this);
    AddElement(m_pList);
    auto* cancel = new CQvEUIButton(kWidth - kMarginUIFileBrowser - 160.0f, kHeight - kMarginUIFileBrowser - kRowHeight,
                                    160.0f, kRowHeight, CANCEL);
    cancel->m_Name = "cancel";
    cancel->SetCallbackSlot(OnLeftButtonRelease, &CQvEUIFileBrowser::OnCancel, this);
    AddElement(cancel);
    Refresh();
    if (g_pQvEUI)
        g_pQvEUI->AddElementAt(this, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
}

CQvEString CQvEUIFileBrowser::Join(const char* name) const
{
    return m_sFolder.IsEmpty() ? CQvEString(name) : CQvEString::FromFormat("%s\\%s", m_sFolder.c_str(), name);
}

void CQvEUIFileBrowser::Refresh()
{
    m_arrEntries.Free();
    TQvEDArray<CQvEString> folders;
    TQvEDArray<CQvEString> files;
    // Every folder lists "." on disk: a listing without it and without package entries could not be read.
    const bool listed =
        CQvEFileManager::GetFilesFromWildcards(folders, Join("*").c_str(), QVFILE_LIST_FOLDERS) && folders.count > 0;
    if (!listed)
        TracePrintf("#?[CQvEUIFileBrowser] No se puede leer la carpeta '%s'",
                    m_sFolder.IsEmpty() ? "." : m_sFolder.c_str());
    else
        CQvEFileManager::GetFilesFromWildcards(files, Join(m_sPattern.c_str()).c_str(), QVFILE_LIST_FILES);
    TQvEDArray<SEntry> found;
    AddUnique(found, folders, true);
    AddUnique(found, files, false);
    std::vector<SEntry> sorted(found.data, found.data + found.count);
    std::stable_sort(sorted.begin(), sorted.end(), [](const SEntry& a, const SEntry& b) {
        if (a.m_bFolder != b.m_bFolder)
            return a.m_bFolder;
        return QvStrICmp(a.m_sName.c_str(), b.m_sName.c_str()) < 0;
    });
    if (m_arrSteps.count > 0 || m_bAllowAboveStart)
        m_arrEntries.Append(SEntry{CQvEString(kUp), true});
    for (const SEntry& e : sorted)
        m_arrEntries.Append(e);

    m_pList->Clear();
    for (uint32_t i = 0; i < m_arrEntries.count; ++i)
    {
        const SEntry& e = m_arrEntries[i];
        // Folders in brackets; the way up as it is.
        const bool bracket = e.m_bFolder && std::string(e.m_sName.c_str()) != kUp;
        m_pList->AddItem(bracket ? CQvEString::FromFormat("[%s]", e.m_sName.c_str()).c_str() : e.m_sName.c_str());
    }
    for (uint32_t i = 0; i < m_arrEntries.count; ++i)
        if (!m_arrEntries[i].m_bFolder && QvStrICmp(m_arrEntries[i].m_sName.c_str(), m_sCurrentFile.c_str()) == 0)
            m_pList->SetSelected(static_cast<int32_t>(i));
    m_pFolderLabel->SetCaption(m_sFolder.IsEmpty() ? "." : m_sFolder.c_str());
}

bool CQvEUIFileBrowser::EnterFolder(const char* name)
{
    if (!name || !name[0])
        return false;
    if (std::string(name) == kUp)
    {
        // A named step is undone; above the start the climb goes on only when allowed.
        if (m_arrSteps.count > 0 && std::string(m_arrSteps[m_arrSteps.count - 1].c_str()) != kUp)
            m_arrSteps.SetCount(m_arrSteps.count - 1);
        else if (m_bAllowAboveStart)
            m_arrSteps.Append(CQvEString(kUp));
        else
            return false;
    }
    else
    {
        bool listed = false;
        for (uint32_t i = 0; i < m_arrEntries.count && !listed; ++i)
            listed = m_arrEntries[i].m_bFolder && QvStrICmp(m_arrEntries[i].m_sName.c_str(), name) == 0;
        // Only a listed folder of this one: a name from outside never leads elsewhere.
        if (!listed || std::string(name).find_first_of("\\/") != std::string::npos)
            return false;
        m_arrSteps.Append(CQvEString(name));
    }
    m_sFolder = m_sStart;
    for (uint32_t i = 0; i < m_arrSteps.count; ++i)
        m_sFolder = Join(m_arrSteps[i].c_str());
    Refresh();
    return true;
}

void CQvEUIFileBrowser::Choose(const char* name)
{
    if (!name || !name[0])
        return;
    m_sChosenPath = Join(name);
    const CQvEUIElementRef self(this);
    FireEvent(OnChangeValue);
    if (self.Get() && !IsClosing())
        Close(true);
}

void CQvEUIFileBrowser::Close(bool fade, bool destroy)
{
    // Nothing of the process's or the file manager's folder changed: the
    // browser's own folder goes with it.
    CQvEUIWindow::Close(fade, destroy);
}

void CQvEUIFileBrowser::OnRowChosen(CQvEUIElement*, void* userData)
{
    auto* browser = static_cast<CQvEUIFileBrowser*>(userData);
    const int32_t row = browser->m_pList->GetSelected();
    if (row < 0 || static_cast<uint32_t>(row) >= browser->m_arrEntries.count)
        return;
    const SEntry entry = browser->m_arrEntries[static_cast<uint32_t>(row)];
    if (entry.m_bFolder)
        browser->EnterFolder(entry.m_sName.c_str());
    else
        browser->Choose(entry.m_sName.c_str());
}

void CQvEUIFileBrowser::OnCancel(CQvEUIElement*, void* userData)
{
    static_cast<CQvEUIFileBrowser*>(userData)->Close(true);
}
