// Model combos: many static objects drawn with few draw calls. Every
// submitted object's sub-meshes are copied, already in world space, into one
// merged model per shader, rebuilt only when it has gone stale.
#pragma once

#include <cstdint>
#include <map>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "render/shaders/QvEShader.h"
#include "scene/QvE3DObject.h"
#include "scene/model/QvEModel.h"

class CQvEModelCombo : public CQvE3DObject
{
public:
    // One object's sub-mesh merged under a shader.
    struct Member
    {
        CQvEModel m_hModel;
        CQvEMatrix m_mWorld;
        uint8_t m_uSubMesh = 0;
        uint32_t m_uStamp = 0;
        uint32_t m_uValue = 0;
        uint32_t m_uLast = 0;
        // Triangle numbers of the sub-mesh; empty for the whole of it.
        TQvEDArray<uint32_t> m_arrTriangles;
    };

    class ShaderInfo
    {
    public:
        // A member for the object (several for the same key in a plain list).
        Member& AddMember(CQvE3DObject* object, const CQvEModel& model, const CQvEMatrix& world, uint32_t subMesh,
                          uint32_t value);

        CQvEShader m_hShader;
        bool m_bHasShader = false;
        std::multimap<CQvE3DObject*, Member> m_mapMembers;
        TQvEDArray<CQvEModel> m_arrModels;
        int32_t m_iTriangles = 0;
        bool m_bDirty = false;
    };

    CQvEModelCombo();
    ~CQvEModelCombo() override;

    static int32_t s_iType;

    void AddObject(CQvE3DObject* object, const CQvEModel& model);
    void RemoveObject(CQvE3DObject* object);
    void BatchRenderObjects(uint32_t flags, const void* shader);
    ShaderInfo& FindOrAddShaderInfo(const CQvEShader& shader);

    static void AppendMember(TQvEDArray<CQvEModel>& models, const CQvEShader& shader, const Member& member);
    static void AppendAllMembers(TQvEDArray<CQvEModel>& models, TQvEDArray<ShaderInfo>& records);
    static void BuildModels(const CQvEModel& model, TQvEDArray<ShaderInfo>& records);
    // The record list of the level editor.
    static ShaderInfo& FindOrAddListRecord(TQvEDArray<ShaderInfo>& list, const CQvEShader& shader);
    static void AddModelToList(TQvEDArray<ShaderInfo>& list, const CQvEModel& model, const CQvEMatrix& world,
                               uint32_t value);

    // Ordered by shader identity.
    std::map<const void*, ShaderInfo> m_mapShaders;
    uint32_t m_uFrame = 0;
};
