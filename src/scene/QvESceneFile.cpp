// Scene files (".qet"): a flat sequence of object descriptors, each the
// registered name of its type followed by that type's property block.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/QvELog.h"
#include "core/files/QvEUtilFileTXT.h"
#include "platform/win/Files.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/QvE3DObject.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"
#include "scene/model/QvEModel.h"

namespace {

constexpr uint32_t kResourceSceneFile = 0x1;
constexpr uint32_t kUnique = 0x2;
constexpr uint32_t kNotWritten = 0x10;
constexpr uint32_t kNoRereadCallback = 0x1000;
constexpr uint32_t kPersistentSceneFile = 0x6000;

bool FloorExistsSceneFile() { return g_tSceneHooks.floorExists && g_tSceneHooks.floorExists(); }

// Restores the loading flag however the read ends.
class CLoadingScopeSceneFile
{
public:
    explicit CLoadingScopeSceneFile(bool& flag) : m_rFlag(flag), m_bSaved(flag) { flag = true; }
    ~CLoadingScopeSceneFile() { m_rFlag = m_bSaved; }

private:
    bool& m_rFlag;
    bool m_bSaved;
};

} // namespace

bool CQvEScene::Read(const char* path)
{
    if (!path)
        path = "";
    LogPrintf("#*[CQvEScene] Leyendo escena '%s'  ---------------------------------------------------\n", path);
    bool readCommon = !g_tSceneCommon.m_bFirstReadDone;
    MakeCurrent();
    CQvEUtilFileTXT file(path);
    CQvEUtilFileTXT common(g_tSceneCommon.m_sFileName.c_str());
    if (file.IsEmpty())
    {
        LogPrintf("#\xA1[CQvEScene] Fichero '%s' no encontrado.\n", path);
        return false;
    }
    m_sFileName = path;
    if (common.IsEmpty())
        LogPrintf("#\xA1[CQvEScene] Fichero '%s' no encontrado.\n", g_tSceneCommon.m_sFileName.c_str());

    CLoadingScopeSceneFile loading(m_bLoading);
    const auto started = std::chrono::steady_clock::now();
    EnsureLists();

    // The old objects: persistent ones stay after the first read, resources
    // always; the rest go to their types' free pools for reuse.
    for (uint32_t t = 0; t < m_arrTypeLists.count; ++t)
    {
        CQvEObjectDesc* desc = CQvEObjectDesc::GetType(static_cast<int>(t));
        CQvEObjectList* list = m_arrTypeLists[t];
        if (!desc)
            continue;
        // What stays was another file's: this one writes it back only when it holds it too.
        if ((desc->m_uFlags & (kPersistentSceneFile | kResourceSceneFile)) && !readCommon)
            for (CQvEGenericObject* object : list->m_arrObjects)
                if (object)
                    object->m_uFlags &= static_cast<uint8_t>(~CQvEGenericObject::FLAG_FROM_FILE);
        if ((desc->m_uFlags & kPersistentSceneFile) && !readCommon)
        {
            if (!(desc->m_uFlags & kNoRereadCallback) && desc->m_pObjectCallback)
            {
                // A copy: the callback may change the list.
                std::vector<CQvEGenericObject*> objects(list->m_arrObjects.begin(), list->m_arrObjects.end());
                for (CQvEGenericObject* object : objects)
                    desc->m_pObjectCallback(object);
            }
            continue;
        }
        if (desc->m_uFlags & kResourceSceneFile)
            continue;
        std::vector<CQvEGenericObject*> objects(list->m_arrObjects.begin(), list->m_arrObjects.end());
        for (CQvEGenericObject* object : objects)
            ReleaseObject(object);
        for (CQvEGenericObject* object : objects)
            desc->m_arrFreePool.Append(object);
        list->Clear();
    }
    m_pShadowMapObject = nullptr;

    // The shadow map object is ensured after the file is read, so that the
    // file's own one is not doubled.
    const CQvEBox built =
        BuildContainerBox(CQvEBox(CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(1.0f, 1.0f, 1.0f)), QvEUnboundedBox());
    if (FloorExistsSceneFile() && g_tSceneHooks.floorMarkRebuild)
        g_tSceneHooks.floorMarkRebuild();
    if (g_tSceneHooks.resetTextureUseTimes)
        g_tSceneHooks.resetTextureUseTimes();
    CQvEModel::PurgeCache(true);

    CQvEString token;
    for (;;)
    {
        CQvEUtilFileTXT* source = &file;
        if (readCommon && !common.IsEmpty() && common.GetToken(token))
        {
            source = &common;
        }
        else
        {
            readCommon = false;
            if (!file.GetToken(token))
                break;
        }
        const int type = FindTypeByName(token.c_str());
        CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
        if (!desc)
        {
            LogPrintf("#\xA1[Engine] En '%s' tipo de objeto '%s' no reconocido.\n", source->GetFileName(),
                      token.c_str());
            source->SkipBlock();
            continue;
        }
        if (source == &common && !(desc->m_uFlags & kPersistentSceneFile))
        {
            source->SkipBlock();
            continue;
        }
        if (g_tSceneHooks.loadingProgress)
            g_tSceneHooks.loadingProgress();
        CQvEObjectList* list = ListOf(type);
        if ((desc->m_uFlags & kUnique) && list->m_arrObjects.count)
            LogPrintf("#\xA1[Engine] En '%s' hay m\xE1s de un objeto del tipo \xFAnico '%s'.\n", source->GetFileName(),
                      desc->GetName());
        CQvEGenericObject* object = CreateObjectOfType(type);
        if (!object)
        {
            source->SkipBlock();
            continue;
        }
        list->m_arrObjects.Append(object);
        CQvE3DObject* solid = object->Get3DObject();
        if (solid && g_tSceneCommon.GetSpecialRank(type) >= 0)
            InsertSpecial(solid);
        desc->Read(*source, token, object);
        if (source == &file)
            object->m_uFlags |= CQvEGenericObject::FLAG_FROM_FILE;
        if (desc->m_uFlags & kResourceSceneFile)
            list->m_mapNames.emplace(MakeNameKey(object->GetName().c_str()), object);
    }

    m_tContainer.Init(FloorExistsSceneFile() ? g_tSceneWorldBox : built, 8.0f);
    m_tWorldBox = m_tContainer.m_tBox;

    if (CQvEGenericObject* jukebox = EnsureObjectOfType("JUKEBOX", false))
    {
        CQvEPropertyInstance* field = nullptr;
        CQvEObjectDesc* desc = jukebox->GetTypeEntry();
        if (desc->FindField("volume", &field) && field->m_pProperty)
        {
            CQvEPropertyValue one;
            one.SetFloat(1.0f);
            field->m_pProperty->FromValue(one, reinterpret_cast<char*>(jukebox) + field->m_iOffset);
        }
    }
    m_pShadowMapObject = EnsureObjectOfType("SHADOW_MAP_OBJECT", true);

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    LogPrintf("#*[Timing] CQvEScene::Read %s en %.2f seg\n", path, seconds);
    CaptureEditorSnapshot(m_mapEditorSnapshot);

    ResetPostRender();
    m_fTime = 0.0f;
    m_uFrameCounter = 0;
    m_uRenderCounter = 0;
    g_tSceneCommon.m_fTimeScale = 1.0f;
    g_tSceneCommon.m_fTargetScale = 1.0f;
    g_tSceneCommon.m_bFirstReadDone = true;
    return true;
}

bool CQvEScene::Write(const char* path)
{
    const CQvEString target = path ? CQvEString(path) : m_sFileName;
    // Written beside the file and renamed over it only when complete.
    const std::string disk = plat::ResolveDiskPath(target.c_str());
    const std::string temporary = disk + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
    {
        LogPrintf("#\xA1[CQvEScene] Imposible escribir '%s'.\n", target.c_str());
        return false;
    }
    for (int type = 0; type < CQvEObjectDesc::GetTypeCount(); ++type)
    {
        CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
        const TQvEDArray<CQvEGenericObject*>* objects = GetObjects(type);
        if (!objects || (desc->m_uFlags & kResourceSceneFile))
            continue;
        for (uint32_t i = 0; i < objects->count; ++i)
        {
            CQvEGenericObject* object = (*objects)[i];
            if (!(object->m_uFlags & CQvEGenericObject::FLAG_SAVED))
                continue;
            // Types kept out of the file (those the program makes, those of the common file) are written only
            // where this file itself held the object: the lights and the console of the start scene go back
            // into it, or the next start would miss them.
            if ((desc->m_uFlags & (kNotWritten | kPersistentSceneFile)) &&
                !(object->m_uFlags & CQvEGenericObject::FLAG_FROM_FILE))
                continue;
            std::fprintf(file, "%s ", desc->GetName());
            desc->Write(file, 0, object);
            std::fprintf(file, "\n");
        }
    }
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    bool written = std::fclose(file) == 0 && flushed;
    written = written && std::rename(temporary.c_str(), disk.c_str()) == 0;
    if (!written)
    {
        std::remove(temporary.c_str());
        LogPrintf("#\xA1[CQvEScene] Imposible escribir '%s'.\n", target.c_str());
        return false;
    }
    return true;
}
