// What model drawing asks of the renderer. The renderer fills these at
// start-up; while one is null the model draws nothing (tools and tests
// without a renderer).
#pragma once

#include <cstdint>

#include "core/math/QvEMath.h"
#include "scene/model/QvEModelResource.h"

class CQvE3DObject;
class CQvEModel;

struct SQvEModelDrawHooks
{
    // Draws the model now or queues it (the model's Render).
    void (*render)(const CQvEModel& model, const CQvEMatrix& world, const CQvEMatrix* palette, float alpha,
                   uint32_t flags, const void* shader) = nullptr;
    // Whether the group's shader blends; whether its textures are resident.
    bool (*groupBlends)(const CQvEModelResource::IndexGroup& group) = nullptr;
    bool (*groupLoaded)(const CQvEModelResource::IndexGroup& group) = nullptr;
    // Queues the object's model in the main batch renderer with those deferred draw flags.
    void (*queueObject)(CQvE3DObject* object, float alpha, uint32_t deferredFlags) = nullptr;
    // Frees the device streams of a resource.
    void (*releaseStreams)(CQvEModelResource& resource) = nullptr;
};

extern SQvEModelDrawHooks g_tModelDrawHooks;
