// Descriptors that store ordinary values but give the object editor a
// control of their own: names taken from other objects, font names, an
// editor-only combo box, colour functions, yaw angles and point paths. Their
// text forms are those of the kinds they derive from.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"

// A text chosen from the texts that objects of one type hold in one field.
class CQvEPropertyStringFrom : public CQvEPropertyString
{
public:
    explicit CQvEPropertyStringFrom(const char* name);

    // Sets the objects and the field whose texts are offered.
    void Bind(int type, const char* property, bool allowEmptyEntry);

    bool IsStringFrom() override { return true; }
    QVE_PROPERTY_EDITOR_OVERRIDES;
    void GetCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName,
                    const CQvEPropertyValue& value) override;

    int32_t sourceType = -1;
    CQvEString sourceProperty;
    bool allowEmpty = false;
    bool shortCaptionKey = false;
};

// A name that can also be picked by clicking the object in the 3-D view.
class CQvEPropertyStringFromClic : public CQvEPropertyStringFrom
{
public:
    struct EditArc
    {
        CQvEGenericObject* object = nullptr;
        int objectType = -1;
        int row = -1;
        CQvEGenericObject* target = nullptr;
    };

    explicit CQvEPropertyStringFromClic(const char* name);

    bool IsPickedInScene() override { return true; }
    CQvEUIElement* CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                       const char* ownerTypeName) override;
    void BeginSceneEdit(CQvEGenericObject* object, int row) override;
    void EndSceneEdit(CQvEGenericObject* object, int row) override;
    bool HandleSceneInput(float value, void* arg) override;
    void RenderSceneOverlay(void* arg) override;

    // Starts picking for the control's row (its click in simple mode).
    void StartPicking(CQvEUIElement* control);
    // The prompt's accept: the hovered object's name becomes the row's value.
    void AcceptPick();

    TQvEDArray<EditArc> arcs;
    // The editor row waiting for a click in the view; -1 when none.
    int pickingRow = -1;
    CQvEGenericObject* hoveredObject = nullptr;

private:
    // The object when it is still one of the source type's (it is not read otherwise).
    CQvEGenericObject* Live(CQvEGenericObject* object) const;
};

// The name of one of the loaded fonts.
class CQvEPropertyFontName : public CQvEPropertyString
{
public:
    explicit CQvEPropertyFontName(const char* name = "font_name");

    QVE_PROPERTY_EDITOR_OVERRIDES;
};

typedef void (*QvEComboAction)(int position, const char* text);

// An editor-only list that runs an action with the chosen entry; no value.
class CQvEPropertyComboBox : public CQvEProperty
{
public:
    CQvEPropertyComboBox(const char* name, QvEComboAction action);

    QVE_PROPERTY_VALUE_OVERRIDES;
    CQvEUIElement* CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                       const char* ownerTypeName) override;

    TQvEDArray<CQvEString> options;
    QvEComboAction action;
};

// The structure of a colour function, edited in its own window.
class CQvEPropertyColorFunction : public CQvEPropertyStruct
{
public:
    CQvEPropertyColorFunction();

    CQvEUIElement* CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                       const char* ownerTypeName) override;
};

// An angle in radians; a number read above 2*pi in magnitude is taken as degrees.
class CQvEPropertyYaw : public CQvEPropertyFloat
{
public:
    // The ring of one object whose yaw row is shown.
    struct CEditRing
    {
        CQvEGenericObject* object = nullptr;
        int objectType = -1;
        float radius = 1.0f;
        int row = -1;
    };
    // A ring being dragged: the angle under the mouse when it was taken and
    // the yaw then.
    struct SDrag
    {
        CQvEGenericObject* object = nullptr;
        int row = -1;
        float grabAngle = 0.0f;
        float startYaw = 0.0f;
        float yaw = 0.0f;
    };

    explicit CQvEPropertyYaw(const char* name = "yaw");

    // Degrees above 2*pi made radians.
    static float FromText(float v);
    // An angle brought within 2*pi in magnitude, so that it reads back as radians.
    static float ToText(float v);

    void Read(CQvEUtilFileTXT& file, CQvEString& token, void* member) override;
    void FromValue(const CQvEPropertyValue& value, void* member) override;
    void Write(FILE* file, int depth, const void* member) override;
    void ToValue(CQvEPropertyValue& value, const void* member) override;
    bool ChangesChildRows() override { return false; }
    bool ShowsChildRows() override { return false; }
    void BeginSceneEdit(CQvEGenericObject* object, int row) override;
    void EndSceneEdit(CQvEGenericObject* object, int row) override;
    bool HandleSceneInput(float value, void* arg) override;
    void RenderSceneOverlay(void* arg) override;

    // The ring of the row whose circle the mouse ray meets (within its
    // band), with the angle about the ring's centre; null when none.
    CEditRing* RingUnderMouse(int row, float* angle);

    TQvEDArray<CEditRing> rings;
    SDrag drag;
    int hoveredRow = -1;
    // The unit circle the rings are drawn along.
    TQvEDArray<CQvEVector3> ringPoints;
};

// A list of 3-D points (an array of "vector3"), open or closed.
class CQvEPropertyPath : public CQvEPropertyArray
{
public:
    // The editor's drawing of one path (defined with the renderer).
    class CEditPath;
    // One shown path row: its points as last read, the selected and the
    // dragged point, and its display.
    struct SEditPath
    {
        CQvEGenericObject* object = nullptr;
        int objectType = -1;
        int row = -1;
        int selected = -1;
        int dragged = -1;
        CQvEVector3 grabOffset{0.0f, 0.0f, 0.0f};
        TQvEDArray<float> points;
        void* display = nullptr;
    };

    CQvEPropertyPath(const char* name, bool cyclic, CQvEProperty* element);
    ~CQvEPropertyPath() override;

    bool ChangesChildRows() override { return false; }
    bool ShowsChildRows() override { return false; }
    bool Equal(const CQvEPropertyValue& a, const CQvEPropertyValue& b) override;
    void BeginSceneEdit(CQvEGenericObject* object, int row) override;
    void EndSceneEdit(CQvEGenericObject* object, int row) override;
    bool HandleSceneInput(float value, void* arg) override;
    void RenderSceneOverlay(void* arg) override;

    // The point of the row's path under the mouse (nearest the eye); -1 when none.
    int PointUnderMouse(SEditPath& path);

    bool cyclic;
    TQvEDArray<SEditPath> editPaths;

private:
    SEditPath* Find(int row);
};
