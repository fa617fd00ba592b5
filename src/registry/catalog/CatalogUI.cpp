// Interface vocabulary: atlas bitmaps, interface elements and styles, the
// tables' icons and sliders, the editor's tutorial and the keyboard keys.
#include <cstdio>

#include "registry/catalog/Catalog.h"

#include "editor/QvEEditorButtonActions.h"
#include "editor/QvETutorial.h"
#include "platform/input/KeyCodes.h"
#include "registry/QvEProperties.h"
#include "ui/QvEUIBitmapScene.h"
#include "ui/QvEUIElementScene.h"
#include "ui/QvEUIImage.h"
#include "ui/QvEUITable.h"

using namespace qvcatalog;

namespace {

typedef CQvETutorial TU;

const EnumMember kKeysAfterLetters[] = {
    {57, "SPACEBAR"},  {1, "ESCAPE"},       {29, "LEFT CONTROL"}, {157, "RIGHT CONTROL"},
    {200, "UP ARROW"}, {203, "LEFT ARROW"}, {208, "DOWN ARROW"},  {205, "RIGHT ARROW"},
    {82, "NUMPAD0"},   {79, "NUMPAD1"},     {80, "NUMPAD2"},      {81, "NUMPAD3"},
    {75, "NUMPAD4"},   {76, "NUMPAD5"},     {77, "NUMPAD6"},      {71, "NUMPAD7"},
    {72, "NUMPAD8"},   {73, "NUMPAD9"},     {14, "BACKSPACE"},    {59, "F1"},
    {60, "F2"},        {61, "F3"},          {62, "F4"},           {63, "F5"},
    {64, "F6"},        {65, "F7"},          {66, "F8"},           {67, "F9"},
    {68, "F10"},       {87, "F11"},         {88, "F12"},          {100, "F13"},
    {101, "F14"},      {102, "F15"},
};

const EnumMember kKeysAfterDigits[] = {
    {12, "MINUS"},           {13, "EQUALS"},          {15, "TAB"},        {26, "LEFT BRACKET"},   {27, "RIGHT BRACKET"},
    {28, "ENTER"},           {39, "SEMICOLON"},       {40, "APOSTROPHE"}, {41, "GRAVE"},          {42, "LEFT SHIFT"},
    {54, "RIGHT SHIFT"},     {43, "BACKSLASH"},       {51, "COMMA"},      {52, "PERIOD"},         {53, "SLASH"},
    {55, "NUMPAD MULTIPLY"}, {56, "LEFT ALT"},        {184, "RIGHT ALT"}, {58, "CAPITAL"},        {69, "NUM LOCK"},
    {70, "SCROLL LOCK"},     {74, "NUMPAD SUBTRACT"}, {78, "NUMPAD ADD"}, {83, "NUMPAD DECIMAL"}, {156, "NUMPAD ENTER"},
    {197, "PAUSE"},          {199, "HOME"},           {207, "END"},       {201, "PAGE UP"},       {209, "PAGE DOWN"},
    {210, "INSERT"},         {211, "DELETE"},
};

const EnumMember kUITypes[] = {
    {0, "progress_bar"}, {1, "check_box"},  {2, "window"},        {3, "icon"},       {4, "label"},
    {5, "button"},       {6, "input_text"}, {8, "frame"},         {9, "tab"},        {10, "scroll_bar"},
    {11, "list_box"},    {12, "combo_box"}, {14, "super_button"}, {15, "undefined"},
};

const EnumMember kUIGravities[] = {
    {33, "center"},       {48, "west"},         {40, "east"},          {34, "north"},         {36, "south"},
    {80, "west_outside"}, {72, "east_outside"}, {66, "north_outside"}, {68, "south_outside"},
};

const EnumMember kUIPaints[] = {
    {0, "none"},
    {1, "bitmap"},
    {2, "bitmap_compound"},
    {3, "bitmap_tileable"},
    {4, "bitmap_mirror_x"},
    {5, "bitmap_mirror_y"},
    {6, "bitmap_rotate"},
    {7, "bitmap_additive"},
    {8, "bitmap_grayscale"},
    {9, "bitmap_alphatest"},
    {10, "bitmap_opaque"},
    {11, "bitmap_shader"},
    {12, "bitmap_blend2"},
    {13, "box"},
    {14, "box_filled"},
    {15, "box_rounded"},
    {16, "tab"},
    {17, "arrow_up"},
    {18, "arrow_down"},
    {19, "arrow_left"},
    {20, "arrow_right"},
    {21, "tile"},
};

const EnumMember kTutorialStepFloor[] = {
    {0, "no_floor"}, {1, "floor"}, {2, "texture"}, {3, "height"}, {4, "is_pit"}, {5, "is_lava"}, {6, "is_lit"},
};

// Members "KEY %c" for a run of virtual keys, valued by their scan codes.
void AddKeyRun(CQvEPropertyEnumBase& e, char first, char last)
{
    for (char c = first; c <= last; ++c)
    {
        char name[8];
        std::snprintf(name, sizeof(name), "KEY %c", c);
        e.AddValue(plat::MapVirtualKeyToScanCode(static_cast<UINT>(c)), name, false);
    }
}

CQvEPropertyEnumBase* BuildUIPaintDescription()
{
    static CQvEPropertyEnum<CQvEUIImage::Paint>* s_pPaint = nullptr;
    return FirstUseEnum(s_pPaint, "ui_paint", kUIPaints);
}

CQvEPropertyStruct* BuildUIIconDataDescription()
{
    static CQvEPropertyStruct* s_pIcon = nullptr;
    return FirstUseStruct(s_pIcon, "ui_icon_data", [](CQvEPropertyStruct* s) {
        typedef CQvEUITable::IconData R;
        Field(s, "name", QV_OFFSET(R, m_Name), CQvEPropertyString::Instance());
        FieldDefault(s, "tex_coords", QV_OFFSET(R, m_tTexCoords), BuildBox2Description(),
                     CQvEBox2(0.0f, 0.0f, 1.0f, 1.0f));
        Field(s, "texture", QV_OFFSET(R, m_tTexture), CQvEPropertyTexture::Instance());
        FieldDefault(s, "paint", QV_OFFSET(R, m_uPaint), BuildUIPaintDescription(),
                     uint32_t(CQvEUIImage::PAINT_BITMAP));
        s->SetLabelField("name");
    });
}

CQvEPropertyStruct* BuildUIImageDescription(CQvEProperties& r)
{
    static CQvEPropertyStruct* s_pImage = nullptr;
    static CQvEProperty* s_pShowThis = nullptr;
    static CQvEProperty* s_pGoToBitmap = nullptr;
    static CQvEPropertyStringFrom* s_pBitmapName = nullptr;
    return FirstUse(s_pImage, "ui_image", [&r] {
        typedef CQvEUIImage R;
        CQvEPropertyStruct* s = new CQvEPropertyStruct("ui_image");
        auto* paint = BuildUIPaintDescription();
        CQvEPropertyStringFrom* bitmapName = FirstUse(s_pBitmapName, "ui_bitmap_name", [] {
            CQvEPropertyStringFrom* names = new CQvEPropertyStringFrom("ui_bitmap_name");
            names->Bind(CQvEUIBitmapScene::s_iType, "name", true);
            return names;
        });
        auto* color255 = &r.m_tColor255;
        CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
        Field(s, "name", QV_OFFSET(R, m_Name), CQvEPropertyString::Instance());
        Field(s, "paint", QV_OFFSET(R, m_uPaint), paint);
        Field(s, "bitmap", QV_OFFSET(R, m_Bitmap), bitmapName);
        Field(s, "color_fill", QV_OFFSET(R, m_tColorFill), color255);
        Field(s, "color_border", QV_OFFSET(R, m_tColorBorder), color255);
        FieldDefault(s, "border_width", QV_OFFSET(R, m_iBorderWidth), CQvEPropertyInt::Instance(), int32_t(1));
        FieldDefault(s, "angle", QV_OFFSET(R, m_fAngle), f, 0.0f);
        FieldDefault(s, "text_color", QV_OFFSET(R, m_tTextColor), color255,
                     CQvEColor(0.18039216f, 0.427451f, 0.4156863f, 1.0f));
        FieldDefault(s, "text_glow_color", QV_OFFSET(R, m_tTextGlowColor), color255, CQvEColor(0.0f, 0.0f, 0.0f, 0.0f));
        FieldDefault(s, "text_glow_size", QV_OFFSET(R, m_fTextGlowSize), f, 0.0f);
        FieldDefault(s, "text_shadow_alpha", QV_OFFSET(R, m_fTextShadowAlpha), f, 0.0f);
        FieldDefault(s, "flags", QV_OFFSET(R, m_uFlags), &r.m_tFlags8, uint8_t(0));
        ButtonField(s, "show_this", FirstUseButton(s_pShowThis, "show_this", "Mostrar esta", &EditorShowThisImage));
        ButtonField(s, "go_to_bitmap",
                    FirstUseButton(s_pGoToBitmap, "go_to_bitmap", "Go to Bitmap", &EditorGoToBitmap));
        s->SetLabelField("name");
        s->m_pPostRead = &CallAfterRead<R, &R::AfterRead>;
        return s;
    });
}

// The kinds of condition that a tutorial step waits on, with their fields.
CQvEPropertyObject<TU::Condition>* BuildTutorialConditions(CQvEProperties& r)
{
    typedef CQvEPropertyObject<TU::Condition> List;
    static List* s_pConditions = nullptr;
    static CQvEPropertyEnum<TU::ConditionEditFloor::Type>* s_pStepFloor = nullptr;
    return FirstUse(s_pConditions, "tutorial_condition", [&r] {
        List* list = new List("tutorial_condition", QV_OFFSET(TU::Condition, m_iKind));
        CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
        CQvEPropertyBool* b = CQvEPropertyBool::Instance();
        CQvEPropertyString* str = CQvEPropertyString::Instance();
        CQvEPropertyVector3* v3 = CQvEPropertyVector3::Instance();
        const CQvEVector3 origin(0.0f, 0.0f, 0.0f);

        list->AddClass<TU::ConditionPushNext>("push_next", TU::KIND_PUSH_NEXT);
        CQvEPropertyStruct* k = list->AddClass<TU::ConditionMoveCamera>("move_camera", TU::KIND_MOVE_CAMERA);
        FieldDefault(k, "position", QV_OFFSET(TU::ConditionMoveCamera, m_vPosition), v3, origin);
        k = list->AddClass<TU::ConditionZoomCamera>("zoom_camera", TU::KIND_ZOOM_CAMERA);
        FieldDefault(k, "height", QV_OFFSET(TU::ConditionZoomCamera, m_fHeight), f, 100.0f);
        FieldDefault(k, "up", QV_OFFSET(TU::ConditionZoomCamera, m_bUp), b, true);
        k = list->AddClass<TU::ConditionSetPlaying>("set_playing", TU::KIND_SET_PLAYING);
        FieldDefault(k, "playing", QV_OFFSET(TU::ConditionSetPlaying, m_bPlaying), b, true);
        k = list->AddClass<TU::ConditionTest>("test", TU::KIND_TEST);
        FieldDefault(k, "testing", QV_OFFSET(TU::ConditionTest, m_bTesting), b, true);
        list->AddClass<TU::ConditionNoBrush>("no_brush", TU::KIND_NO_BRUSH);
        k = list->AddClass<TU::ConditionEditFloor>("edit_floor", TU::KIND_EDIT_FLOOR);
        FieldDefault(k, "type", QV_OFFSET(TU::ConditionEditFloor, m_uType),
                     FirstUseEnum(s_pStepFloor, "tutorial_step_floor", kTutorialStepFloor),
                     uint32_t(TU::ConditionEditFloor::TYPE_FLOOR));
        Field(k, "area", QV_OFFSET(TU::ConditionEditFloor, m_tArea), BuildFloorAreaDescription());
        Field(k, "tile", QV_OFFSET(TU::ConditionEditFloor, m_iTile), CQvEPropertyInt::Instance());
        k = list->AddClass<TU::ConditionRemoveObject>("remove_object", TU::KIND_REMOVE_OBJECT);
        Field(k, "name", QV_OFFSET(TU::ConditionRemoveObject, m_Name), str);
        k->m_pPostRead = &CallAfterRead<TU::ConditionRemoveObject, &TU::ConditionRemoveObject::ForgetObject>;
        k = list->AddClass<TU::ConditionAddObject>("add_object", TU::KIND_ADD_OBJECT);
        Field(k, "type", QV_OFFSET(TU::ConditionAddObject, m_iType), &r.m_tObjectType);
        FieldDefault(k, "position", QV_OFFSET(TU::ConditionAddObject, m_vPosition), v3, origin);
        Field(k, "name", QV_OFFSET(TU::ConditionAddObject, m_Name), str);
        k = list->AddClass<TU::ConditionAddObjects>("add_objects", TU::KIND_ADD_OBJECTS);
        Field(k, "type", QV_OFFSET(TU::ConditionAddObjects, m_iType), &r.m_tObjectType);
        Field(k, "area", QV_OFFSET(TU::ConditionAddObjects, m_tArea), BuildFloorAreaDescription());
        Field(k, "number", QV_OFFSET(TU::ConditionAddObjects, m_iNumber), CQvEPropertyInt::Instance());
        k = list->AddClass<TU::ConditionEditObject>("edit_objects", TU::KIND_EDIT_OBJECTS);
        Field(k, "name", QV_OFFSET(TU::ConditionEditObject, m_Name), str);
        Field(k, "type", QV_OFFSET(TU::ConditionEditObject, m_tType), &r.m_tObjectPropertyValue);
        FieldDefault(k, "path", QV_OFFSET(TU::ConditionEditObject, m_bPath), b, false);
        k->m_pPostRead = &CallAfterRead<TU::ConditionEditObject, &TU::ConditionEditObject::ForgetObject>;
        return list;
    });
}

CQvEPropertyStruct* BuildTutorialStepDescription(CQvEProperties& r)
{
    static CQvEPropertyStruct* s_pStep = nullptr;
    return FirstUse(s_pStep, "tutorial_step", [&r] {
        typedef TU::Step R;
        CQvEPropertyStruct* s = new CQvEPropertyStruct("tutorial_step");
        CQvEPropertyString* str = CQvEPropertyString::Instance();
        Field(s, "explanation", QV_OFFSET(R, m_Explanation), str);
        Field(s, "conditions", QV_OFFSET(R, m_arrConditions), ArrayOf<TU::Condition*>(BuildTutorialConditions(r)));
        Field(s, "allowed_cmds", QV_OFFSET(R, m_arrAllowedCmds), ArrayOf<CQvEString>(str));
        s->m_pPostRead = &CallAfterRead<R, &R::Prepare>;
        return s;
    });
}

} // namespace

void FillKeyboardEnum(CQvEPropertyEnumBase& e)
{
    AddKeyRun(e, 'A', 'Z');
    FillEnum(e, kKeysAfterLetters, std::size(kKeysAfterLetters));
    AddKeyRun(e, '0', '9');
    FillEnum(e, kKeysAfterDigits, std::size(kKeysAfterDigits));
}

void FillUIEnums(CQvEProperties& r)
{
    FillEnum(r.m_tUIType, kUITypes, std::size(kUITypes));
    FillEnum(r.m_tUIGravity, kUIGravities, std::size(kUIGravities));
}

void AddUIBitmapFields(CQvEProperties&, CQvEObjectDesc* record)
{
    typedef CQvEUIBitmapScene R;
    static CQvEPropertyStruct* s_pBitmap = nullptr;
    CQvEPropertyStruct* bitmap = FirstUseStruct(s_pBitmap, "ui_bitmap2", [](CQvEPropertyStruct* s) {
        typedef R::Bitmap B;
        static CQvEProperty* s_pFit = nullptr;
        auto* v2 = BuildVector2Description();
        Field(s, "name", QV_OFFSET(B, m_Name), CQvEPropertyString::Instance());
        Field(s, "texture", QV_OFFSET(B, m_tTexture), CQvEPropertyTexture::Instance());
        Field(s, "tex_coords", QV_OFFSET(B, m_tTexCoords), BuildBox2Description());
        Field(s, "no_scalable_lu", QV_OFFSET(B, m_vNoScalableLU), v2);
        Field(s, "no_scalable_rd", QV_OFFSET(B, m_vNoScalableRD), v2);
        ButtonField(s, "fit_to_element",
                    FirstUseButton(s_pFit, "fit_to_element", "Fit to Element", &EditorFitToElement));
        s->SetLabelField("name");
        s->m_pPostRead = &CallAfterRead<B, &B::AfterRead>;
    });
    Field(record, "bitmap", QV_OFFSET(R, m_tBitmap), bitmap);
    Field(record, "tex_min_linked", QV_OFFSET(R, m_vTexMinLinked), BuildVector2Description());
    Field(record, "tex_size", QV_OFFSET(R, m_vTexSize), BuildVector2Description());
    record->SetLabelField("bitmap");
}

void AddUIElementFields(CQvEProperties& r, CQvEObjectDesc* record)
{
    typedef CQvEUIElementScene R;
    static CQvEProperty* s_pFitToBitmap = nullptr;
    static CQvEProperty* s_pCreateStyle = nullptr;
    static CQvEProperty* s_pShowHierarchy = nullptr;
    static CQvEProperty* s_pExport = nullptr;
    auto* v2 = BuildVector2Description();
    const CQvEVector2 zero(0.0f, 0.0f);
    const uint32_t center = 33;
    FieldDefault(record, "is_style", QV_OFFSET(R, m_bIsStyle), CQvEPropertyBool::Instance(), true);
    FieldDefault(record, "type", QV_OFFSET(R, m_uType), &r.m_tUIType, uint32_t(15));
    Field(record, "name", QV_OFFSET(R, m_ElementName), CQvEPropertyString::Instance());
    Field(record, "caption", QV_OFFSET(R, m_Caption), CQvEPropertyString::Instance());
    Field(record, "parent", QV_OFFSET(R, m_Parent), &r.m_tUIElementName);
    FieldDefault(record, "pos", QV_OFFSET(R, m_vPos), v2, zero);
    FieldDefault(record, "size", QV_OFFSET(R, m_vSize), v2, zero);
    Field(record, "font", QV_OFFSET(R, m_Font), &r.m_tFontName);
    FieldDefault(record, "text_gravity_h", QV_OFFSET(R, m_uTextGravityH), &r.m_tUIGravity, center);
    FieldDefault(record, "text_gravity_v", QV_OFFSET(R, m_uTextGravityV), &r.m_tUIGravity, center);
    FieldDefault(record, "text_scale", QV_OFFSET(R, m_fTextScale), CQvEPropertyFloat::Instance(), 1.0f);
    Field(record, "images", QV_OFFSET(R, m_arrImages), ArrayOf<CQvEUIImage>(BuildUIImageDescription(r)));
    Field(record, "style", QV_OFFSET(R, m_Style), &r.m_tUIElementName);
    ButtonField(record, "fit_to_bitmap",
                FirstUseButton(s_pFitToBitmap, "fit_to_bitmap", "Fit to Bitmap", &EditorFitToBitmap));
    ButtonField(record, "create_style",
                FirstUseButton(s_pCreateStyle, "create_style", "Crear estilo", &EditorCreateStyle));
    ButtonField(record, "show_ui_hierarchy",
                FirstUseButton(s_pShowHierarchy, "show_ui_hierarchy", "Seleccionar padre", &EditorShowUIHierarchy));
    ButtonField(record, "export_to_qvtool",
                FirstUseButton(s_pExport, "export_to_qvtool", "Exportar a QvTool", &EditorExportToQvTool));
    record->SetLabelField("name");
}

void AddUITableFields(CQvEProperties& r, CQvEObjectDesc* record)
{
    typedef CQvEUITable R;
    static CQvEPropertyStruct* s_pSlider = nullptr;
    CQvEPropertyStruct* icon = BuildUIIconDataDescription();
    CQvEPropertyStruct* slider = FirstUseStruct(s_pSlider, "ui_slider_data", [](CQvEPropertyStruct* s) {
        typedef R::SliderData S;
        CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
        Field(s, "name", QV_OFFSET(S, m_Name), CQvEPropertyString::Instance());
        FieldDefault(s, "min_value", QV_OFFSET(S, m_fMinValue), f, -1.0f);
        FieldDefault(s, "max_value", QV_OFFSET(S, m_fMaxValue), f, 1.0f);
        FieldDefault(s, "inc_value", QV_OFFSET(S, m_fIncValue), f, 0.01f);
        s->SetLabelField("name");
    });
    Field(record, "icons", QV_OFFSET(R, m_arrIcons), ArrayOf<R::IconData>(icon));
    Field(record, "slider_data", QV_OFFSET(R, m_arrSliderData), ArrayOf<R::SliderData>(slider));
    Field(record, "icon_default", QV_OFFSET(R, m_tIconDefault), icon);
    Field(record, "icon_ball", QV_OFFSET(R, m_tIconBall), icon);
    Field(record, "model_x", QV_OFFSET(R, m_ModelX), &r.m_tFileQom);
    Field(record, "model_arrow", QV_OFFSET(R, m_ModelArrow), &r.m_tFileQom);
    Field(record, "model_arrow_object", QV_OFFSET(R, m_ModelArrowObject), &r.m_tFileQom);
}

void AddTutorialFields(CQvEProperties& r, CQvEObjectDesc* record)
{
    Field(record, "steps", QV_OFFSET(TU, m_arrSteps), ArrayOf<TU::Step>(BuildTutorialStepDescription(r)));
    Field(record, "map", QV_OFFSET(TU, m_Map), CQvEPropertyString::Instance());
}
