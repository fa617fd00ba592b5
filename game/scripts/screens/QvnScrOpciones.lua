-- The options screen's Lua half: one row per setting, each holding a label
-- and a control named after the setting (a check box, a slider or a
-- dropdown). The program finds the controls by name, shows the values and
-- applies every change; the rows, labels, ranges and entry texts are ours.
require("QvnUI")

local Scr = UI.Screen("Scr_Opciones")

local kRowWidth, kRowHeight, kRowStep = 700, 48, 58
local kLeft, kRight, kTop = 180, 1040, 190

local rows = {
    {column = 1, name = "RESOLUCION", kind = "dropdown", key = "SCR_OPCIONES_RESOLUCION"},
    {column = 1, name = "FULLSCREEN", kind = "check", key = "SCR_OPCIONES_FULLSCREEN"},
    {column = 1, name = "VSYNC", kind = "check", key = "SCR_OPCIONES_VSYNC"},
    {column = 1, name = "GAMMA", kind = "slider", key = "SCR_OPCIONES_GAMMA"},
    {column = 1, name = "SOMBRAS", kind = "dropdown", key = "SCR_OPCIONES_SOMBRAS",
     entries = {"SCR_OPCIONES_SOMBRAS_BAJA", "SCR_OPCIONES_SOMBRAS_MEDIA", "SCR_OPCIONES_SOMBRAS_ALTA"}},
    {column = 1, name = "PUBLICO", kind = "dropdown", key = "SCR_OPCIONES_PUBLICO",
     entries = {"SCR_OPCIONES_PUBLICO_BAJA", "SCR_OPCIONES_PUBLICO_MEDIA", "SCR_OPCIONES_PUBLICO_ALTA"}},
    {column = 1, name = "ANTIALIASING", kind = "check", key = "SCR_OPCIONES_ANTIALIASING"},
    {column = 1, name = "SSAO", kind = "check", key = "SCR_OPCIONES_SSAO"},
    {column = 1, name = "POST_RENDER", kind = "check", key = "SCR_OPCIONES_POST_RENDER"},
    {column = 2, name = "UI_HIGH_QUALITY", kind = "check", key = "SCR_OPCIONES_UI_HIGH_QUALITY"},
    {column = 2, name = "TOOLTIPS", kind = "check", key = "SCR_OPCIONES_TOOLTIPS"},
    {column = 2, name = "WELCOME", kind = "check", key = "SCR_OPCIONES_WELCOME"},
    {column = 2, name = "AUTOSAVE", kind = "check", key = "SCR_OPCIONES_AUTOSAVE"},
    {column = 2, name = "DISABLE_MOD", kind = "check", key = "SCR_OPCIONES_DISABLE_MOD"},
    {column = 2, name = "MUSICA", kind = "slider", key = "SCR_OPCIONES_MUSICA"},
    {column = 2, name = "EFECTOS", kind = "slider", key = "SCR_OPCIONES_EFECTOS"},
    {column = 2, name = "COMMENTS", kind = "slider", key = "SCR_OPCIONES_COMMENTS"},
}

local function MakeControl(row)
    if row.kind == "check" then
        return UICheckBox.New(0, 0, 30, 30, "")
    elseif row.kind == "slider" then
        return UISlider.New(0, 1, 0, Color.New(0.78, 0.29, 0.1, 1))
    end
    local dropdown = UIDropdown.New(240, 260, 150)
    for _, key in ipairs(row.entries or {}) do
        dropdown:AddOption(qvn.Translate(key))
    end
    return dropdown
end

function Scr:Init()
    local screen = qvn.GetScreen("Scr_Opciones")
    if not screen then
        return
    end
    local title = UILabel.New(qvn.Translate("SCR_OPCIONES_TITULO"))
    title.name = "opciones_titulo"
    title:SetTextParamsTtf("LatoBlack", 40, Color.New(1, 1, 1, 1))
    title:ResizeToCaption()
    title:SetRelPosition(Vector2.New(kLeft, 110))
    screen:AddElement(title)
    local counts = {0, 0}
    -- Later rows first, so that an unfolded dropdown lies over the rows below it.
    local made = {}
    for _, row in ipairs(rows) do
        local index = counts[row.column]
        counts[row.column] = index + 1
        local x = row.column == 1 and kLeft or kRight
        local frame = UIElement.New(Vector2.New(x, kTop + index * kRowStep), kRowWidth, kRowHeight)
        frame.name = "fila_" .. row.name
        local on = frame:SetImageUnique("on")
        on.paint = 14
        on.color = Color.New(0, 0, 0, 0.7333)
        on.borderWidth = 0
        local label = UILabel.New(qvn.Translate(row.key))
        label:SetTextParamsTtf("LatoRegular", 24, Color.New(1, 1, 1, 1))
        label:ResizeToCaption()
        label:SetRelPosition(Vector2.New(20, (kRowHeight - label.height) / 2))
        frame:AddElement(label)
        local control = MakeControl(row)
        control.name = row.name
        control:SetRelPosition(Vector2.New(kRowWidth - 20 - control.width, (kRowHeight - control.height) / 2))
        frame:AddElement(control)
        made[#made + 1] = frame
    end
    for i = #made, 1, -1 do
        screen:AddElement(made[i])
    end
end
