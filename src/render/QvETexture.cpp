#include "render/QvETexture.h"

#include <cstring>
#include <map>
#include <string>

#include "core/QvECase.h"

namespace {

// Key: the last 64 characters of the name, upper-cased.
std::string MakeTextureKey(const char* name)
{
    size_t n = std::strlen(name);
    const char* tail = n > 64 ? name + (n - 64) : name;
    char key[65] = {};
    std::memcpy(key, tail, n > 64 ? 64 : n);
    QvStrUpr(key);
    return key;
}

std::map<std::string, CQvETextureResource*>& Table()
{
    static std::map<std::string, CQvETextureResource*> table;
    return table;
}

} // namespace

CQvETexture::CQvETexture(const CQvETexture& other)
    : m_pResource(other.m_pResource)
{
    if (m_pResource)
        ++m_pResource->m_uReferences;
}

CQvETexture& CQvETexture::operator=(const CQvETexture& other)
{
    if (this != &other && m_pResource != other.m_pResource) {
        if (other.m_pResource)
            ++other.m_pResource->m_uReferences;
        Release();
        m_pResource = other.m_pResource;
    }
    return *this;
}

void CQvETexture::Load(const char* name, uint32_t flags)
{
    if (!name)
        name = "";
    if (m_pResource && QvStrICmp(m_pResource->m_Name.c_str(), name) == 0)
        return;
    Release();
    std::string key = MakeTextureKey(name);
    auto& table = Table();
    auto it = table.find(key);
    CQvETextureResource* res;
    if (it != table.end()) {
        res = it->second;
    } else {
        // Pending: the image's size and format are read and its pixels built on request.
        res = new CQvETextureResource;
        res->m_iIndex = static_cast<int32_t>(table.size());
        res->m_Name = name;
        res->m_uFlags = flags;
        table.emplace(key, res);
    }
    ++res->m_uReferences;
    m_pResource = res;
}

void CQvETexture::Release()
{
    if (!m_pResource)
        return;
    CQvETextureResource* res = m_pResource;
    m_pResource = nullptr;
    if (res->m_uReferences > 0 && --res->m_uReferences == 0) {
        Table().erase(MakeTextureKey(res->m_Name.c_str()));
        for (plat::IUnknownLike* u : {static_cast<plat::IUnknownLike*>(res->m_pSurface),
                                      static_cast<plat::IUnknownLike*>(res->m_pDepthSurface),
                                      static_cast<plat::IUnknownLike*>(res->m_pTexture)})
            if (u)
                u->Release();
        delete res;
    }
}

const char* CQvETexture::GetName() const
{
    return m_pResource ? m_pResource->m_Name.c_str() : "";
}
