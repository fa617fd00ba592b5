// The object editor's tutorial: steps that explain, wait on conditions and
// allow a set of editor commands, on a given map.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "editor/QvEFloorArea.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEPropertyValue.h"

// Pending: runs the steps in the editor, checking each step's conditions.
class CQvETutorial : public CQvEGenericObject
{
public:
    // What a step waits for. The kind id stays the first data member.
    class Condition
    {
    public:
        Condition() = default;
        Condition(const Condition&) = default;
        Condition& operator=(const Condition&) = default;
        virtual ~Condition();

        int32_t m_iKind = -1;
    };

    class ConditionPushNext : public Condition
    {
    };

    class ConditionMoveCamera : public Condition
    {
    public:
        CQvEVector3 m_vPosition{0.0f, 0.0f, 0.0f};
    };

    class ConditionZoomCamera : public Condition
    {
    public:
        float m_fHeight = 0.0f;
        bool m_bUp = false;
    };

    class ConditionSetPlaying : public Condition
    {
    public:
        bool m_bPlaying = false;
    };

    class ConditionTest : public Condition
    {
    public:
        bool m_bTesting = false;
    };

    class ConditionNoBrush : public Condition
    {
    };

    class ConditionEditFloor : public Condition
    {
    public:
        enum Type : uint32_t
        {
            TYPE_NO_FLOOR = 0,
            TYPE_FLOOR = 1,
            TYPE_TEXTURE = 2,
            TYPE_HEIGHT = 3,
            TYPE_IS_PIT = 4,
            TYPE_IS_LAVA = 5,
            TYPE_IS_LIT = 6,
        };

        uint32_t m_uType = 0;
        CQvEFloorArea m_tArea;
        int32_t m_iTile = 0;
    };

    class ConditionRemoveObject : public Condition
    {
    public:
        // After reading: the object is looked up again by name.
        void ForgetObject() { m_pObject = nullptr; }

        CQvEString m_Name;
        CQvEGenericObject* m_pObject = nullptr; // found by name, not owned
    };

    class ConditionAddObject : public Condition
    {
    public:
        int32_t m_iType = -1;
        CQvEVector3 m_vPosition{0.0f, 0.0f, 0.0f};
        CQvEString m_Name;
    };

    class ConditionAddObjects : public Condition
    {
    public:
        int32_t m_iType = -1;
        CQvEFloorArea m_tArea;
        int32_t m_iNumber = 0;
    };

    class ConditionEditObject : public Condition
    {
    public:
        void ForgetObject() { m_pObject = nullptr; }

        CQvEString m_Name;
        CQvEPropertyValue m_tType;
        bool m_bPath = false;
        CQvEGenericObject* m_pObject = nullptr; // found by name, not owned
    };

    class Step
    {
    public:
        // After reading: progress starts again.
        void ResetProgress();

        CQvEString m_Explanation;
        // Owned by the tutorial, which deletes them with itself.
        TQvEDArray<Condition*> m_arrConditions;
        TQvEDArray<CQvEString> m_arrAllowedCmds;
        int32_t m_iConditionsDone = 0;
        int32_t m_iFramesDone = 0;
        CQvEBox m_tBounds;
    };

    CQvETutorial();
    ~CQvETutorial() override;

    static int32_t s_iType;

    TQvEDArray<Step> m_arrSteps;
    CQvEString m_Map;
};
