-- The preseason screen's Lua half: the five friendlies of August in the panel
-- "frame_container", one frame a slot ("frame_team_0" to "frame_team_4").
-- A frame of the four optional friendlies is wanted while its attribute
-- "is_selected" is 1 (its check button toggles it); the fifth, at home, is
-- always played. "Change" and "remove" put the slot's number in the screen's
-- attribute "index" and raise "switch" (the club map opens) or "remove" on the
-- screen. The program commits the wanted friendlies on continue.
require("QvnUI")

local Scr = UI.Screen("Scr_Pretemporada")

local Parts = require("QvnScreenParts")
local WHITE, GREY, BLUE, T, Label, Panel = Parts.WHITE, Parts.GREY, Parts.BLUE, Parts.T, Parts.Label, Parts.Panel

local SLOTS = 5
local FRAME_W, FRAME_H, STEP = 740, 140, 156

-- The manager's choices of this visit: a slot's frame is wanted unless he unchecked it.
Scr.selected = Scr.selected or {}

local function Raise(screen, event, slot)
    screen:SetAttr("index", slot)
    screen:ExecuteCallback(event)
end

function Scr:Init(_, ...)
    local screen = qvn.GetScreen("Scr_Pretemporada")
    if not screen then
        return
    end
    local args = {...}
    local container = Panel(screen, 1080, 112, 790, SLOTS * STEP + 72, Color.New(0, 0, 0, 0.73333335))
    container.name = "frame_container"
    container.enabled = true
    Label(container, 24, 18, string.upper(T("SCR_PRETEMPORADA_TITULO")), 26, WHITE, "LatoBlack")
    for slot = 0, SLOTS - 1 do
        local rival = args[slot * 2 + 1]
        local date = args[slot * 2 + 2]
        local home = slot == SLOTS - 1
        local frame = Panel(container, 24, 64 + slot * STEP, FRAME_W, FRAME_H, Color.New(0.08, 0.08, 0.08, 0.9))
        frame.name = "frame_team_" .. slot
        local wanted = rival ~= nil and (home or Scr.selected[slot] ~= false)
        frame:SetAttr("is_selected", wanted and 1 or 0)
        Label(frame, 20, 14, date and date.text or "", 18, BLUE)
        Label(frame, 20, 44, home and T("SCR_PRETEMPORADA_LOCAL") or T("SCR_PRETEMPORADA_OPCIONAL"), 16, GREY)
        local name = rival and string.upper(rival.nombre or "") or T("SCR_PRETEMPORADA_SIN_RIVAL")
        local label = Label(frame, 20, 76, name, 26, rival and WHITE or GREY, "LatoBlack")
        label.name = "rival_" .. slot
        if rival then
            Label(frame, 20, 110, qvn.GetNombrePais(rival.pais), 16, GREY)
        end

        local x = FRAME_W - 16
        local change = UIBoxButton.New(T("SCR_PRETEMPORADA_CAMBIAR"), false, false, EIcon.E_SWITCH)
        change.name = "cambiar_" .. slot
        x = x - change.width
        change:SetRelPosition(Vector2.New(x, 16))
        change.OnClick = function()
            Raise(screen, "switch", slot)
        end
        frame:AddElement(change)
        if rival then
            local remove = UIBoxButton.New(T("SCR_PRETEMPORADA_QUITAR"), false, false, EIcon.E_CLOSE)
            remove.name = "quitar_" .. slot
            remove:SetRelPosition(Vector2.New(FRAME_W - 16 - remove.width, 80))
            remove.OnClick = function()
                Scr.selected[slot] = nil
                Raise(screen, "remove", slot)
            end
            frame:AddElement(remove)
        end
        if rival and not home then
            local check = UIBoxButton.New(T("SCR_PRETEMPORADA_JUGAR"), wanted, false)
            check.name = "seleccionar_" .. slot
            check:SetRelPosition(Vector2.New(x - check.width - 10, 16))
            check.OnClick = function()
                local now = frame:GetAttr("is_selected", "number") ~= 1
                frame:SetAttr("is_selected", now and 1 or 0)
                check.selected = now
                Scr.selected[slot] = now
            end
            frame:AddElement(check)
        end
    end
end

-- The choices are this visit's only.
function Scr:OnScreenExit()
    Scr.selected = {}
end
