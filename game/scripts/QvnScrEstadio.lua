-- The stadium screen's Lua half. The program shows the stadium in 3-D and
-- runs the build mode's hover, clicks and drags; this half offers the
-- remodel button, the build-mode panel (accept, cancel, help and the
-- facilities to drag into the slots), keeps the works the manager queues
-- and hands them to the club's stadium when he accepts.
require("QvnUI")

local Scr = UI.Screen("Scr_Estadio")

local WHITE = Color.New(1, 1, 1, 1)
local GREY = Color.New(0.8666667, 0.8666667, 0.8666667, 1)

-- The facilities the panel offers, by the accordion's categories, in their order.
local CATEGORIES = {
    { name = "parking", key = "SCR_ESTADIO_CATEGORIA_PARKING", facilities = { "parking" } },
    { name = "deportivas", key = "SCR_ESTADIO_CATEGORIA_DEPORTIVAS",
      facilities = { "dep_piscina", "dep_gimnasio", "dep_centro" } },
    { name = "instalaciones", key = "SCR_ESTADIO_CATEGORIA_INSTALACIONES",
      facilities = { "ins_juveniles", "ins_scouting", "ins_psicologo" } },
}
local ICON_STEP = 130

local function T(key)
    return qvn.Translate(key)
end

local function Screen()
    return qvn.GetScreen("Scr_Estadio")
end

-- The program asks the club's stadium through this table's "stadium", from
-- the first building of the view on.
setmetatable(Scr, {
    __index = function(_, key)
        if key == "stadium" then
            local club = qvn.GetCurrentEquipo()
            return club and club.stadium
        end
    end,
})

local Panel = UI.FlatPanel
local Label = UI.TextLabel

local function Button(parent, name, key, x, y)
    local button = UIBoxButton.New(T(key), false, true)
    button.name = name
    button:SetRelPosition(Vector2.New(x, y))
    parent:AddElement(button)
    return button
end

-- The queued works as the panel lists them.
function Scr:ShowWorks()
    local list = self.worksList
    if not list then
        return
    end
    list:RemoveAllElements(true)
    local y = 0
    for _, stand in ipairs(self.works.stands) do
        local label = Label(list, 0, y, T("SCR_ESTADIO_OBRA_GRADA") .. " " .. stand, 18, WHITE)
        label.name = "queued_stand_" .. stand
        y = y + 24
    end
    for _, change in ipairs(self.works.slots) do
        if change[1] == "add" then
            Label(list, 0, y, T("STADIUM_FACILITIES_" .. change[4]), 18, GREY)
            y = y + 24
        end
    end
end

function Scr:Init()
    self.works = { stands = {}, slots = {} }
    self.panel = nil
    self.worksList = nil
    local screen = Screen()
    if not screen then
        return
    end
    local scene = screen:GetChild("scene")
    if scene then
        scene:SetCallback("click_upgrade", function()
            local stand = scene:GetAttr("upgrade_stand", "number") + 1
            table.insert(self.works.stands, stand)
            self:ShowWorks()
        end)
        for _, kind in ipairs({ "add", "remove" }) do
            scene:SetCallback(kind .. "_facility", function()
                table.insert(self.works.slots, { kind, scene:GetAttr("facility_stand", "number") + 1,
                    scene:GetAttr("facility_pos", "number") + 1, scene:GetAttr("facility_name") })
                self:ShowWorks()
            end)
        end
    end
    local remodel = Button(screen, "btnRemodelar", "SCR_ESTADIO_REMODELAR", 1560, 140)
    remodel.OnClick = function()
        Screen():ExecuteCallback("EnterBuildMode")
    end
    self.remodel = remodel
end

-- The build-mode panel along the bottom: the facilities to drag, the queued
-- works, and accept, cancel and help, whose clicks the program takes.
function Scr:EnterBuildMode()
    local screen = Screen()
    if not screen then
        return
    end
    self.works = { stands = {}, slots = {} }
    if self.remodel then
        self.remodel.visible = false
    end
    if self.panel then
        self.panel.visible = true
        self.accordion:Close()
        self:ShowWorks()
        return
    end
    local panel = Panel(0, 880, 1920, 200, Color.New(0, 0, 0, 0.7333))
    panel.name = "build_panel"
    screen:AddElement(panel)
    Label(panel, 40, 16, T("SCR_ESTADIO_INSTALACIONES"), 20, WHITE, "LatoBlack")
    -- One category open at a time, its facilities unfolding beside its button; the program folds it when a
    -- facility it offered has been put in a slot.
    local accordion = UIAccordion.New()
    accordion.name = "facility_accordion"
    accordion:SetRelPosition(Vector2.New(40, 56))
    for c, category in ipairs(CATEGORIES) do
        local content = UIElement.New(0, 0, 10 + #category.facilities * ICON_STEP, 125, "")
        for i, name in ipairs(category.facilities) do
            local icon = Panel(10 + (i - 1) * ICON_STEP, 3, 120, 120, Color.New(0.16, 0.16, 0.16, 1))
            icon.name = "fc_" .. name
            icon:SetAttr("facility", name)
            local caption = UILabel.New(T("STADIUM_FACILITIES_" .. name))
            caption:SetTextParamsTtf("LatoRegular", 14, GREY)
            caption.width = 110
            caption.height = 110
            caption:SetRelPosition(Vector2.New(5, 5))
            caption.enabled = false
            icon:AddElement(caption)
            icon.OnLeftButtonPress = function()
                Screen():ExecuteCallback("AddFacility", icon)
            end
            content:AddElement(icon)
        end
        accordion:AddCategory(T(category.key), content)
        accordion:GetButton(c - 1).name = "categoria_" .. category.name
    end
    panel:AddElement(accordion)
    self.accordion = accordion
    Label(panel, 1000, 16, T("SCR_ESTADIO_OBRAS"), 20, WHITE, "LatoBlack")
    local list = UIElement.New(1000, 52, 420, 130, "")
    list.enabled = false
    panel:AddElement(list)
    self.worksList = list
    Button(panel, "btnAccept", "SCR_ESTADIO_ACEPTAR", 1480, 40)
    Button(panel, "btnCancel", "SCR_ESTADIO_CANCELAR", 1480, 110)
    Button(panel, "btnHelp", "SCR_ESTADIO_AYUDA", 1720, 40)
    self.panel = panel
    self:ShowWorks()
end

-- Hidden, not deleted: the click that leaves build mode may be one of the panel's own.
function Scr:ExitBuildMode()
    if self.panel then
        self.panel.visible = false
    end
    if self.remodel then
        self.remodel.visible = true
    end
end

function Scr:ApplyWorks()
    local stadium = self.stadium
    if stadium then
        stadium:ApplyWorks(self.works.stands, self.works.slots)
    end
    self.works = { stands = {}, slots = {} }
end

function Scr:CancelWorks()
    self.works = { stands = {}, slots = {} }
end
