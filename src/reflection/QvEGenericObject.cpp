#include "reflection/QvEGenericObject.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/QvEDArray.h"
#include "core/QvELog.h"
#include "core/QvETranslate.h"
#include "core/files/QvEZip.h"
#include "platform/win/Files.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEObjectHandle.h"

SQvEObjectHooks g_tObjectHooks;

namespace {

bool HasScene() { return g_tObjectHooks.hasScene && g_tObjectHooks.hasScene(); }

int32_t g_iNextObjectId = 0;

bool IsResourceType(const CQvEObjectDesc* desc) { return desc && (desc->m_uFlags & 0x1); }

// A name that would lead the object file out of its type's folder.
bool IsUnsafeFileName(const char* name)
{
    return name[0] == '\0' || std::strstr(name, "..") || std::strpbrk(name, "/\\:");
}

} // namespace

CQvEGenericObject::CQvEGenericObject() = default;

CQvEGenericObject::~CQvEGenericObject()
{
    ReleaseId();
    CQvEObjectDesc* desc = GetTypeEntry();
    if (HasScene() && desc)
    {
        g_tObjectHooks.forgetObject(this);
        int32_t index = -1;
        if (desc->m_arrFreePool.Find(this, index))
            desc->m_arrFreePool.RemoveAt(static_cast<uint32_t>(index), false);
    }
    // Weak handles may refer to any object, in a scene or not (a camera the
    // sound listener follows): they read as empty from now on.
    if (!IsResourceType(desc))
        CQvEObjectHandle::OnObjectDestroyed(m_iRefCount);
}

int32_t CQvEGenericObject::TakeNextId() { return g_iNextObjectId++; }

void CQvEGenericObject::ReInit() { m_uFlags |= FLAG_SAVED | FLAG_SNAPSHOT; }

void CQvEGenericObject::Done() { ReleaseId(); }

bool CQvEGenericObject::FrameMove(float) { return false; }

void CQvEGenericObject::GetTypeDisplayName(CQvEString& out) const
{
    const CQvEObjectDesc* desc = GetTypeEntry();
    CQvEString key;
    key.Format("OBJNAME_%s", desc ? desc->GetName() : "");
    out = Translate(key.c_str());
}

void CQvEGenericObject::ReleaseId()
{
    if (m_iMessengerId != -1 && g_tObjectHooks.unregisterMessenger)
        g_tObjectHooks.unregisterMessenger(this);
    m_iMessengerId = -1;
}

void CQvEGenericObject::SetName(const char* name)
{
    if (!name)
        name = "";
    if (HasScene() && GetTypeEntry())
        g_tObjectHooks.renameObject(this, name);
    m_Name = name;
}

CQvEObjectDesc* CQvEGenericObject::GetTypeEntry() const { return CQvEObjectDesc::GetType(m_iType); }

void CQvEGenericObject::GetObjectFilePath(CQvEString& out) const
{
    const CQvEObjectDesc* desc = GetTypeEntry();
    out.Format("%ss\\%s.qobj", desc ? desc->GetName() : "", m_Name.c_str());
}

bool CQvEGenericObject::SaveToFile()
{
    SZipThreadState* state = GetThreadZipFileFuncs();
    if (state && state->m_iLookupOrder == QVZIP_PACKAGES_ONLY)
        return false;
    CQvEObjectDesc* desc = GetTypeEntry();
    CQvEString path;
    GetObjectFilePath(path);
    bool written = false;
    if (desc && !IsUnsafeFileName(m_Name.c_str()))
    {
        // Written beside the file and renamed over it only when complete.
        const std::string target = plat::ResolveDiskPath(path.c_str());
        const std::string temporary = target + ".tmp";
        if (FILE* file = std::fopen(temporary.c_str(), "w"))
        {
            std::fprintf(file, "%s ", desc->GetName());
            desc->Write(file, 0, this);
            const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
            written = std::fclose(file) == 0 && flushed;
            written = written && std::rename(temporary.c_str(), target.c_str()) == 0;
            if (!written)
                std::remove(temporary.c_str());
        }
    }
    if (!written)
    {
        LogPrintf("#\xA1[Engine] Imposible escribir '%s'.\n", path.c_str());
        return false;
    }
    m_bModified = 0;
    return true;
}

CQvEResourcePtr& CQvEResourcePtr::operator=(const CQvEResourcePtr& other)
{
    if (this != &other)
        Set(other.m_pObject);
    return *this;
}

CQvEResourcePtr::~CQvEResourcePtr()
{
    // During shutdown (no scene) the count is left alone.
    if (HasScene())
        Release();
}

void CQvEResourcePtr::Set(CQvEGenericObject* object)
{
    if (object == m_pObject)
        return;
    Release();
    m_pObject = object;
    if (m_pObject)
        ++m_pObject->m_iRefCount;
}

void CQvEResourcePtr::Release()
{
    if (m_pObject)
        --m_pObject->m_iRefCount;
    m_pObject = nullptr;
}

bool CQvEResourcePtr::Find(int type, const char* name)
{
    if (!name)
        name = "";
    if (m_pObject && m_pObject->m_iType == type && m_pObject->GetName() == name)
        return true;
    Release();
    CQvEGenericObject* found = nullptr;
    if (HasScene() && name[0])
        found = g_tObjectHooks.findResource(type, name);
    Set(found);
    return m_pObject != nullptr;
}
