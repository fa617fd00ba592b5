// Descriptors that store ordinary values but give the object editor a
// control of their own: names taken from other objects, font names, an
// editor-only combo box, colour functions, yaw angles and point paths. Their
// text forms are those of the kinds they derive from.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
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

    TQvEDArray<EditArc> arcs;
    void* pickingRow = nullptr;
    CQvEGenericObject* hoveredObject = nullptr;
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
};

// A list of 3-D points (an array of "vector3"), open or closed.
class CQvEPropertyPath : public CQvEPropertyArray
{
public:
    // The editor's drawing of one path (defined with the renderer).
    class CEditPath;

    CQvEPropertyPath(const char* name, bool cyclic, CQvEProperty* element);

    bool ChangesChildRows() override { return false; }
    bool ShowsChildRows() override { return false; }
    bool Equal(const CQvEPropertyValue& a, const CQvEPropertyValue& b) override;
    void BeginSceneEdit(CQvEGenericObject* object, int row) override;
    void EndSceneEdit(CQvEGenericObject* object, int row) override;
    bool HandleSceneInput(float value, void* arg) override;
    void RenderSceneOverlay(void* arg) override;

    bool cyclic;
};
