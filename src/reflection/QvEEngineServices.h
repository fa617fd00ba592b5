#pragma once
// What the descriptors need of the engine folders above them: the object
// editor's state, texture handles, batch renderers, and object types and
// objects by name. Each folder installs its part when the program starts (a
// static registration in that folder); a part not installed answers "none":
// no editor open, no texture, no renderer, no type, no object.
#include <cstddef>
#include <cstdint>

class CQvEBatchRender;
class CQvEGenericObject;

// A texture handle is one pointer to its shared record; the texture class
// checks that it keeps this shape.
inline constexpr size_t QVE_TEXTURE_HANDLE_SIZE = sizeof(void*);
inline constexpr size_t QVE_TEXTURE_HANDLE_ALIGN = alignof(void*);

struct SQvEEngineServices
{
    // The object editor: an editor is open and shows its simplified controls.
    bool (*pfnEditorSimpleMode)() = nullptr;
    // The object editor is capturing an undo snapshot of an object.
    bool (*pfnEditorCapturing)() = nullptr;

    // Makes the texture handle refer to the named texture.
    void (*pfnTextureLoad)(void* texture, const char* name, uint32_t flags) = nullptr;
    // The name the texture handle was loaded with, "" for none.
    const char* (*pfnTextureName)(const void* texture) = nullptr;
    // Builds an empty texture handle in raw storage, and releases one.
    void (*pfnTextureConstruct)(void* texture) = nullptr;
    void (*pfnTextureDestroy)(void* texture) = nullptr;

    // The last batch renderer of that name, else the default one.
    CQvEBatchRender* (*pfnBatchRenderLookup)(const char* name) = nullptr;
    const char* (*pfnBatchRenderName)(const CQvEBatchRender* renderer) = nullptr;

    // Index of the type whose stored name equals the text; -1 when none.
    int (*pfnFindObjectType)(const char* name) = nullptr;
    // A new object of the type, not yet in any scene; null when none.
    CQvEGenericObject* (*pfnCreateObjectOfType)(int type) = nullptr;
};

// The one set of services; the folders fill in their parts.
SQvEEngineServices& QvEEngineServices();

// The calls the descriptors make, each with its "none" answer.
bool QvEEditorSimpleMode();
bool QvEEditorCapturing();
void QvETextureLoad(void* texture, const char* name, uint32_t flags);
const char* QvETextureName(const void* texture);
void QvETextureConstruct(void* texture);
void QvETextureDestroy(void* texture);
CQvEBatchRender* QvEBatchRenderLookup(const char* name);
const char* QvEBatchRenderName(const CQvEBatchRender* renderer);
int QvEFindObjectType(const char* name);
CQvEGenericObject* QvECreateObjectOfType(int type);
