#include "reflection/QvEEngineServices.h"

#include <cstring>

SQvEEngineServices& QvEEngineServices()
{
    // Built on first use, so that installers running as other files start
    // find it ready.
    static SQvEEngineServices s_services;
    return s_services;
}

bool QvEEditorSimpleMode()
{
    auto fn = QvEEngineServices().pfnEditorSimpleMode;
    return fn && fn();
}

bool QvEEditorCapturing()
{
    auto fn = QvEEngineServices().pfnEditorCapturing;
    return fn && fn();
}

void QvETextureLoad(void* texture, const char* name, uint32_t flags)
{
    if (auto fn = QvEEngineServices().pfnTextureLoad)
        fn(texture, name, flags);
}

const char* QvETextureName(const void* texture)
{
    auto fn = QvEEngineServices().pfnTextureName;
    return fn ? fn(texture) : "";
}

void QvETextureConstruct(void* texture)
{
    // Without the texture class an empty handle is a null record pointer.
    auto fn = QvEEngineServices().pfnTextureConstruct;
    if (fn)
        fn(texture);
    else
        std::memset(texture, 0, QVE_TEXTURE_HANDLE_SIZE);
}

void QvETextureDestroy(void* texture)
{
    auto fn = QvEEngineServices().pfnTextureDestroy;
    if (fn)
        fn(texture);
}

CQvEBatchRender* QvEBatchRenderLookup(const char* name)
{
    auto fn = QvEEngineServices().pfnBatchRenderLookup;
    return fn ? fn(name) : nullptr;
}

const char* QvEBatchRenderName(const CQvEBatchRender* renderer)
{
    auto fn = QvEEngineServices().pfnBatchRenderName;
    return fn && renderer ? fn(renderer) : "";
}

int QvEFindObjectType(const char* name)
{
    auto fn = QvEEngineServices().pfnFindObjectType;
    return fn ? fn(name) : -1;
}

CQvEGenericObject* QvECreateObjectOfType(int type)
{
    auto fn = QvEEngineServices().pfnCreateObjectOfType;
    return fn ? fn(type) : nullptr;
}
