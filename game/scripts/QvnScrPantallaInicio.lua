-- The title screen's Lua half. The program builds the menu; "ShowProfileCard"
-- shows, while the last game loads for the continue button, a card saying so,
-- which leaves by itself a moment later (a load that fails keeps the title).
require("QvnUI")

local Scr = UI.Screen("Scr_PantallaInicio")

function Scr:Init()
end

function Scr:ShowProfileCard()
    local screen = qvn.GetScreen("Scr_PantallaInicio")
    if not screen then
        return
    end
    local card = UIElement.New(Vector2.New(660, 470), 600, 140)
    card.name = "profile_card"
    local on = card:SetImageUnique("on")
    on.paint = 14
    on.color = Color.New(0, 0, 0, 0.7333)
    on.borderWidth = 0
    local text = UILabel.New(qvn.Translate("SCR_PANTINICIO_CARGANDO"))
    text:SetTextParamsTtf("LatoBlack", 30, Color.New(1, 1, 1, 1))
    text:ResizeToCaption()
    text:SetRelPosition(Vector2.New(300 - text.width / 2, 70 - text.height / 2))
    card:AddElement(text)
    screen:AddElement(card)
    local wait = AnimSequencerSequencial.New()
    AnimSequencerSequencial.Add(wait, UI.Wait(3))
    card:LuaAnimate(wait, function()
        card.visible = false
    end)
end
