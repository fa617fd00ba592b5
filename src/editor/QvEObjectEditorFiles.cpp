// The object editor's files: the scene and object file browsers, opening the
// chosen file, saving the scene with the edited objects, and the export of a
// screen's interface elements with their styles.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/QvELog.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEUtilFileTXT.h"
#include "editor/QvEEditorHelpers.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorKeys.h"
#include "platform/input/KeyCodes.h"
#include "platform/win/Files.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElementScene.h"
#include "ui/controls/QvEUIFileBrowser.h"

using namespace qveditorkeys;

namespace {

constexpr uint32_t kFilesFileBacked = 0x1;
const char* const kOpenFailed = "No se ha podido abrir el fichero";

void ShowError(const char* text)
{
    if (g_pQvEUI)
        g_pQvEUI->MessageBox("ERROR", text);
}

// A name that is used as a file name must stay in its folder.
bool IsPlainFileName(const char* name)
{
    return name && name[0] && !std::strstr(name, "..") && !std::strpbrk(name, "/\\:");
}

// Checks the shape of an object text before anything is read from it: every
// object is a word followed by a balanced block, strings and comments closed.
// On a fault the trace names the file and the line.
bool CheckObjectText(const char* path)
{
    CQvEUtilFileTXT file(path);
    if (file.IsEmpty())
        return false;
    int line = 1, depth = 0, blockLine = 0;
    bool inString = false, inComment = false, inLineComment = false, wordPending = false, inWord = false;
    const char* fault = nullptr;
    char previous = 0;
    while (!fault && !file.AtEnd())
    {
        const char c = file.GetChar();
        if (c == 0)
            break;
        if (c == '\n')
            ++line;
        // A "//" comment runs to the end of its line, as the scene reader takes it.
        if (inLineComment)
        {
            inLineComment = c != '\n';
            previous = 0;
            continue;
        }
        if (inComment)
        {
            if (previous == '*' && c == '/')
            {
                inComment = false;
                previous = 0;
                continue;
            }
        }
        else if (inString)
        {
            if (c == '"')
                inString = false;
            else if (c == '\n' && depth == 0)
                fault = "texto sin cerrar";
        }
        else if (previous == '/' && c == '*')
        {
            inComment = true;
            inWord = false;
            previous = 0;
            continue;
        }
        else if (previous == '/' && c == '/')
        {
            inLineComment = true;
            inWord = false;
            continue;
        }
        else if (c == '"')
        {
            inString = true;
            if (depth == 0)
                fault = "texto fuera de un objeto";
        }
        else if (c == '{')
        {
            if (depth == 0 && !wordPending)
                fault = "bloque sin tipo";
            if (depth == 0)
                blockLine = line;
            ++depth;
            wordPending = false;
            inWord = false;
        }
        else if (c == '}')
        {
            if (depth == 0)
                fault = "'}' de m\xE1s";
            else
                --depth;
        }
        else if (depth == 0)
        {
            const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';';
            if (!blank && c != '/' && !inWord)
            {
                if (wordPending)
                    fault = "tipo sin bloque";
                wordPending = true;
            }
            inWord = !blank && c != '/';
        }
        previous = c;
    }
    if (!fault && (inString || inComment))
        fault = inString ? "texto sin cerrar" : "comentario sin cerrar";
    if (!fault && depth > 0)
    {
        fault = "bloque sin cerrar";
        line = blockLine;
    }
    if (!fault && wordPending)
        fault = "tipo sin bloque";
    if (fault)
        LogPrintf("#\xA1[CQvEObjectEditor] Fichero '%s' dañado en la línea %d: %s.\n", path, line, fault);
    return fault == nullptr;
}

// Writes the file beside its place and renames it over the old one only when
// it is complete; false (the old file kept) on any failure.
template <class F> bool WriteWhole(const char* path, F&& write)
{
    const std::string target = plat::ResolveDiskPath(path);
    const std::string temporary = target + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return false;
    write(file);
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    bool written = std::fclose(file) == 0 && flushed;
    written = written && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!written)
        std::remove(temporary.c_str());
    return written;
}

void WriteObject(FILE* file, CQvEGenericObject* object, const char* before)
{
    CQvEObjectDesc* desc = object->GetTypeEntry();
    if (!desc)
        return;
    std::fprintf(file, "%s%s ", before, desc->GetName());
    desc->Write(file, 0, object);
}

// Removes every object of the type from the scene.
void RemoveAllOfType(int type)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    while (scene && type >= 0)
    {
        const TQvEDArray<CQvEGenericObject*>* list = scene->GetObjects(type);
        if (!list || list->count == 0 || !scene->RecycleObject(type, 0))
            break;
    }
}

// Reads the file's blocks of the two interface types into new objects (only
// elements, marked as styles, for a style file); the style names that the
// elements use join the sorted list.
void ReadInterfaceObjects(CQvEUtilFileTXT& file, bool styles, TQvEDArray<CQvEString>* styleNames)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const int bitmapType = CQvEScene::FindTypeByName("UI_BITMAP");
    const int elementType = CQvEScene::FindTypeByName("UI_ELEMENT");
    CQvEString token;
    while (scene && file.GetToken(token))
    {
        const int type = CQvEScene::FindTypeByName(token.c_str());
        CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
        if (!desc || (type != elementType && (styles || type != bitmapType)))
        {
            file.SkipBlock();
            continue;
        }
        CQvEGenericObject* object = scene->CreateObject(type);
        if (!object)
        {
            file.SkipBlock();
            continue;
        }
        desc->Read(file, token, object);
        if (type != elementType)
            continue;
        auto* element = static_cast<CQvEUIElementScene*>(object);
        if (styles)
            element->m_bIsStyle = true;
        int32_t at = -1;
        if (styleNames && !element->m_Style.IsEmpty() && !FindSorted(*styleNames, element->m_Style.c_str(), at))
            InsertSorted(*styleNames, element->m_Style.c_str());
    }
}

CQvEString FolderOf(const char* path, bool withSeparator)
{
    const char* slash = std::strrchr(path, '\\');
    CQvEString folder;
    if (slash)
        folder.AssignSubstring(path, 0, static_cast<unsigned>(slash - path) + (withSeparator ? 1u : 0u));
    return folder;
}

} // namespace

void CQvEObjectEditor::HandleFileKeys()
{
    if (Pressed({plat::DIK_LCONTROL, plat::DIK_O}))
        ShowSceneBrowser();
    if (Pressed({plat::DIK_LCONTROL, plat::DIK_W}))
        ShowObjectBrowser();
}

CQvEUIFileBrowser* CQvEObjectEditor::ShowSceneBrowser()
{
    auto* browser = new CQvEUIFileBrowser("*.qet", "", "");
    browser->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CQvEObjectEditor::OpenSceneFile, browser);
    return browser;
}

CQvEUIFileBrowser* CQvEObjectEditor::ShowObjectBrowser()
{
    auto* browser = new CQvEUIFileBrowser("*.qobj", "", "");
    browser->m_bAllowAboveStart = true;
    browser->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CQvEObjectEditor::OpenObjectFile, browser);
    return browser;
}

void CQvEObjectEditor::OpenSceneFile(CQvEUIElement* sender, void*)
{
    auto* browser = static_cast<CQvEUIFileBrowser*>(sender);
    if (!browser)
        return;
    const CQvEString path = browser->m_sChosenPath;
    if (g_pQvEUI)
        g_pQvEUI->RemoveElement(browser, true);
    OpenScenePath(path.c_str());
}

void CQvEObjectEditor::OpenObjectFile(CQvEUIElement* sender, void*)
{
    auto* browser = static_cast<CQvEUIFileBrowser*>(sender);
    if (!browser)
        return;
    const CQvEString path = browser->m_sChosenPath;
    if (g_pQvEUI)
        g_pQvEUI->RemoveElement(browser, true);
    OpenObjectPath(path.c_str());
}

bool CQvEObjectEditor::OpenScenePath(const char* path)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    // The new file is checked whole before the old scene is touched.
    if (!scene || !path || !CQvEFileManager::Exists(path) || !CheckObjectText(path))
    {
        ShowError(kOpenFailed);
        return false;
    }
    if (s_pCurrent)
    {
        s_pCurrent->ClearSelection();
        ClearCommands();
    }
    // The loading view shows while the file is read.
    if (g_tSceneHooks.loadingProgress)
        g_tSceneHooks.loadingProgress();
    if (!scene->Read(path))
        return false;
    scene->FrameMove(1.0f / 60.0f);
    scene->CaptureEditorSnapshot(scene->m_mapEditorSnapshot);
    return true;
}

bool CQvEObjectEditor::OpenObjectPath(const char* path)
{
    if (!CQvEScene::s_pCurrent || !path || !CQvEFileManager::Exists(path) || !CheckObjectText(path))
    {
        ShowError(kOpenFailed);
        return false;
    }
    CQvEUtilFileTXT file(path);
    if (file.IsEmpty())
    {
        ShowError(kOpenFailed);
        return false;
    }
    RemoveAllOfType(CQvEScene::FindTypeByName("UI_BITMAP"));
    RemoveAllOfType(CQvEScene::FindTypeByName("UI_ELEMENT"));
    if (s_pCurrent)
        s_pCurrent->ClearSelection();
    ClearCommands();
    if (s_pCurrent)
        s_pCurrent->m_strFile = path;
    const CQvEString folder = FolderOf(path, false);
    TQvEDArray<CQvEString> styles;
    ReadInterfaceObjects(file, false, &styles);
    for (const CQvEString& style : styles)
    {
        if (!IsPlainFileName(style.c_str()))
        {
            LogPrintf("#\xA1[CQvEObjectEditor] Nombre de estilo no v\xE1lido: '%s'.\n", style.c_str());
            continue;
        }
        CQvEString stylePath;
        if (folder.IsEmpty())
            stylePath.Format("%s.qobj", style.c_str());
        else
            stylePath.Format("%s\\%s.qobj", folder.c_str(), style.c_str());
        // A missing style file is passed over; a damaged one is named in the trace.
        if (!CQvEFileManager::Exists(stylePath.c_str()) || !CheckObjectText(stylePath.c_str()))
            continue;
        CQvEUtilFileTXT styleFile(stylePath.c_str());
        ReadInterfaceObjects(styleFile, true, nullptr);
    }
    // From now on the screens being edited stand on the editor's backdrop.
    if (g_pQvEUI)
    {
        g_pQvEUI->m_tBackground.Load("ui_editor_background", 0);
        g_pQvEUI->m_tBackground.Request();
    }
    return true;
}

void CQvEObjectEditor::OnSave(CQvEUIElement*, void*)
{
    CQvEObjectEditor* editor = s_pCurrent;
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!editor || !scene || !g_pQvEUI)
        return;
    CQvEString text;
    text.Format("Ficheros que se van a sobreescribir:\n\n%s", scene->m_sFileName.c_str());
    editor->m_arrSaveList.SetCount(0);
    for (int type = 0; type < CQvEObjectDesc::GetTypeCount(); ++type)
    {
        const CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
        const TQvEDArray<CQvEGenericObject*>* list = scene->GetObjects(type);
        if (!desc || !(desc->m_uFlags & kFilesFileBacked) || !list)
            continue;
        for (CQvEGenericObject* object : *list)
        {
            if (!object || !object->m_bModified)
                continue;
            editor->m_arrSaveList.Append(SObjectKey::Of(object));
            CQvEString file;
            object->GetObjectFilePath(file);
            text += "\n";
            text += file.c_str();
        }
    }
    g_pQvEUI->MessageBox("GUARDAR", text.c_str(), &CQvEObjectEditor::OnSaveConfirmed, nullptr);
}

void CQvEObjectEditor::OnSaveConfirmed(CQvEUIElement* sender, void*)
{
    CQvEUIElement* top = sender;
    while (top && top->m_pParent)
        top = top->m_pParent;
    if (top && g_pQvEUI)
        g_pQvEUI->RemoveElementIfPresent(top, true);
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene || !g_pQvEUI)
        return;
    bool ok = scene->Write(nullptr);
    CQvEString failed;
    if (!ok)
        failed += scene->m_sFileName.c_str();
    if (CQvEObjectEditor* editor = s_pCurrent)
        for (const SObjectKey& key : editor->m_arrSaveList)
        {
            // An object deleted since the list was made has nothing to write.
            CQvEGenericObject* object = key.Find();
            if (!object || object->SaveToFile())
                continue;
            ok = false;
            CQvEString file;
            object->GetObjectFilePath(file);
            if (!failed.IsEmpty())
                failed += "\n";
            failed += file.c_str();
        }
    if (ok)
    {
        g_pQvEUI->MessageBox("GUARDADO", "Guardado con \xE9xito.");
        return;
    }
    CQvEString text;
    text.Format("Error al escribir uno o m\xE1s ficheros.\n\n%s", failed.c_str());
    g_pQvEUI->MessageBox("ERROR", text.c_str());
}

void ExportUIElementsToQvTool()
{
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!editor || !scene || editor->m_strFile.IsEmpty() || !g_pQvEUI)
        return;
    const char* open = editor->m_strFile.c_str();
    const int bitmapType = CQvEScene::FindTypeByName("UI_BITMAP");
    const int elementType = CQvEScene::FindTypeByName("UI_ELEMENT");
    const TQvEDArray<CQvEGenericObject*>* bitmaps = scene->GetObjects(bitmapType);
    const TQvEDArray<CQvEGenericObject*>* elements = scene->GetObjects(elementType);
    auto element = [&](uint32_t i) { return static_cast<CQvEUIElementScene*>((*elements)[i]); };
    const uint32_t elementCount = elements ? elements->count : 0;
    CQvEString text;

    const bool written = WriteWhole(open, [&](FILE* file) {
        for (uint32_t i = 0; bitmaps && i < bitmaps->count; ++i)
        {
            WriteObject(file, (*bitmaps)[i], "");
            std::fputc('\n', file);
        }
        for (uint32_t i = 0; i < elementCount; ++i)
            if (!element(i)->m_bIsStyle)
            {
                WriteObject(file, element(i), "");
                std::fputc('\n', file);
            }
    });
    if (!written)
    {
        text.Format("Error al sobreescribir '%s'", open);
        g_pQvEUI->MessageBox("ERROR", text.c_str());
        return;
    }

    const CQvEString folder = FolderOf(open, true);
    CQvEString problems;
    for (uint32_t s = 0; s < elementCount; ++s)
    {
        CQvEUIElementScene* root = element(s);
        if (!root->m_bIsStyle || !root->m_Parent.IsEmpty())
            continue;
        if (!IsPlainFileName(root->m_ElementName.c_str()))
        {
            CQvEString line;
            line.Format("\nNombre de fichero no v\xE1lido: '%s'", root->m_ElementName.c_str());
            problems += line.c_str();
            continue;
        }
        CQvEString path;
        path.Format("%s%s.qobj", folder.c_str(), root->m_ElementName.c_str());
        const bool styleWritten = WriteWhole(path.c_str(), [&](FILE* file) {
            WriteObject(file, root, "");
            for (uint32_t t = 0; t < elementCount; ++t)
            {
                CQvEUIElementScene* child = element(t);
                if (child->m_bIsStyle && child->m_Parent.Length() == root->m_ElementName.Length() &&
                    std::memcmp(child->m_Parent.c_str(), root->m_ElementName.c_str(), child->m_Parent.Length()) == 0)
                    WriteObject(file, child, "\n");
            }
            std::fputc('\n', file);
        });
        if (!styleWritten)
        {
            text.Format("Error al sobreescribir '%s'", path.c_str());
            g_pQvEUI->MessageBox("ERROR", text.c_str());
            return;
        }
    }
    // Styles whose parent is no root style belong to no file: named, not dropped unseen.
    for (uint32_t t = 0; t < elementCount; ++t)
    {
        CQvEUIElementScene* style = element(t);
        if (!style->m_bIsStyle || style->m_Parent.IsEmpty())
            continue;
        bool rooted = false;
        for (uint32_t s = 0; s < elementCount && !rooted; ++s)
            rooted = element(s)->m_bIsStyle && element(s)->m_Parent.IsEmpty() &&
                     element(s)->m_ElementName == style->m_Parent;
        if (!rooted)
        {
            CQvEString line;
            line.Format("\nEstilo sin estilo ra\xEDz: '%s'", style->m_ElementName.c_str());
            problems += line.c_str();
        }
    }
    if (!problems.IsEmpty())
    {
        text.Format("No se han escrito:%s", problems.c_str());
        g_pQvEUI->MessageBox("ERROR", text.c_str());
        return;
    }
    text.Format("Ahora ejecuta '%s\\copia.bat' para que los cambios tengan efecto en el QvTool.",
                FolderOf(open, false).c_str());
    g_pQvEUI->MessageBox("HECHO", text.c_str());
}
