// A window that lists the files matching a wildcard and the folders of its
// current folder, through the file layer (packages and disk, without regard
// to case). The browser keeps its current folder itself: neither the file
// manager's folder nor the process's changes while it is open.
#pragma once

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "ui/controls/QvEUIWindow.h"

class CQvEUIListBox;

class CQvEUIFileBrowser : public CQvEUIWindow
{
public:
    // `folder` is where listing starts (empty: the current folder); `currentFile`, when listed, is selected.
    // The browser adds itself to the manager.
    CQvEUIFileBrowser(const char* pattern, const char* folder, const char* currentFile);

    // One row of the list.
    struct SEntry
    {
        CQvEString m_sName;
        bool m_bFolder = false;
    };

    // Lists the current folder again.
    void Refresh();
    // Enters a listed folder, or ".." for the one above (never above the
    // start unless `m_bAllowAboveStart`); false when it cannot go there.
    bool EnterFolder(const char* name);
    // Chooses a file of the current folder: stores its path, runs
    // OnChangeValue, then closes the browser.
    void Choose(const char* name);
    const TQvEDArray<SEntry>& GetEntries() const { return m_arrEntries; }
    const CQvEString& GetFolder() const { return m_sFolder; }
    CQvEUIListBox* GetList() const { return m_pList; }
    void Close(bool fade, bool destroy = true) override;

    static constexpr const char* TITLE = "SELECCIÓN DE FICHERO";
    static constexpr const char* CANCEL = "CANCELAR";

    CQvEString m_sPattern;
    // The chosen file's path, with the folder it lies in.
    CQvEString m_sChosenPath;
    bool m_bAllowAboveStart = false;

private:
    static void OnRowChosen(CQvEUIElement* sender, void* userData);
    static void OnCancel(CQvEUIElement* sender, void* userData);
    // The folder joined to a name: "folder\name", or the name alone at an empty folder.
    CQvEString Join(const char* name) const;

    CQvEString m_sStart;
    CQvEString m_sFolder;
    CQvEString m_sCurrentFile;
    // The steps from the start to the current folder: names, or ".." above the start.
    TQvEDArray<CQvEString> m_arrSteps;
    TQvEDArray<SEntry> m_arrEntries;
    CQvEUIListBox* m_pList = nullptr;
    CQvEUIElement* m_pFolderLabel = nullptr;
};
