-- The scripts' side of the management screens. Each screen's Lua half is a
-- table kept under the screen's name, both in UI.Screens and as the global of
-- that name ("Scr_Alineacion"); the program reaches it only through
-- UI.CallScreen and UI.CheckScreen, with the screen's name and a method name,
-- and calls the method with the table as self:
--
--     local Scr = UI.Screen("Scr_Credits")
--     function Scr:OnScreenEnter() ... end
--
-- A screen's table code is found through UI.TableCall by the kind of fill
-- ("TableFillHeader", "TableFillTabla", "TableFillRow") and the descriptor's
-- class name; the fills are kept in UI.TableFills:
--
--     UI.TableFills.TableFillRow.CQvnUITablaDescOfertas = function(row, element, ...) ... end
--
-- Before a row is filled the program hands over its layout through the
-- globals SetFilaHeight, SetWidth, SetContentSize and SetContentPos; the fill
-- reads it from UI.RowLayout.

local rawget, rawset, type, pairs, ipairs, tostring, print = rawget, rawset, type, pairs, ipairs, tostring, print

UI = rawget(_G, "UI") or {}
UI.Screens = UI.Screens or {}

-- The screen's table, made on first use, and the global of its name.
function UI.Screen(name)
    local screen = UI.Screens[name]
    if screen == nil then
        screen = {}
        UI.Screens[name] = screen
    end
    rawset(_G, name, screen)
    return screen
end

-- Calls the screen's method with its further arguments; nothing when the screen or the method is missing.
function UI.CallScreen(name, method, ...)
    local screen = UI.Screens[name]
    local f = screen and screen[method]
    if type(f) == "function" then
        return f(screen, ...)
    end
end

-- Whether the screen has that method.
function UI.CheckScreen(name, method)
    local screen = UI.Screens[name]
    return screen ~= nil and type(screen[method]) == "function"
end

-- A flat panel of the colour, without a border.
function UI.FlatPanel(x, y, width, height, colour)
    local panel = UIElement.New(x, y, width, height, "")
    local on = panel:SetImageUnique("on")
    on.paint = 14
    on.color = colour
    on.borderWidth = 0
    return panel
end

-- A label of the text at x, y of the parent, as large as its text, that
-- takes no clicks: "LatoRegular" 18 in light grey unless told otherwise.
function UI.TextLabel(parent, x, y, text, size, colour, font)
    local label = UILabel.New(text)
    label:SetTextParamsTtf(font or "LatoRegular", size or 18, colour or Color.New(0.8666667, 0.8666667, 0.8666667, 1))
    label:ResizeToCaption()
    label:SetRelPosition(Vector2.New(x, y))
    label.enabled = false
    parent:AddElement(label)
    return label
end

UI.TableFills = UI.TableFills or {TableFillHeader = {}, TableFillTabla = {}, TableFillRow = {}}

-- The fill function of a descriptor class for one kind of fill, or nil.
function UI.TableCall(kind, className)
    local fills = UI.TableFills[kind]
    return fills and fills[className]
end

-- The layout of the row being filled: its height, the table's width, the content's size and offset.
UI.RowLayout = UI.RowLayout or {height = 0, width = 0}

function SetFilaHeight(height)
    UI.RowLayout.height = height
end

function SetWidth(width)
    UI.RowLayout.width = width
end

function SetContentSize(size)
    UI.RowLayout.contentSize = size
end

function SetContentPos(position)
    UI.RowLayout.contentPos = position
end

-- The help of a name for the console: the program's help text of a class or
-- enumeration, else what the name holds (a table's fields down to `depth`
-- levels, 1 when not given).
function help(name, depth)
    depth = type(depth) == "number" and depth or 1
    local lines = QvnHelp and rawget(QvnHelp, name)
    if type(lines) == "table" then
        for _, line in ipairs(lines) do
            print(line)
        end
        return
    end
    local value = _G
    for part in tostring(name):gmatch("[^%.]+") do
        value = type(value) == "table" and rawget(value, part) or nil
    end
    if type(value) ~= "table" then
        print(tostring(name) .. " = " .. tostring(value))
        return
    end
    local seen = {}
    local function list(t, indent, level)
        seen[t] = true
        local keys = {}
        for key in pairs(t) do
            keys[#keys + 1] = tostring(key)
        end
        table.sort(keys)
        for _, key in ipairs(keys) do
            local v = rawget(t, key)
            print(indent .. key .. " (" .. type(v) .. ")")
            if type(v) == "table" and level < depth and not seen[v] then
                list(v, indent .. "  ", level + 1)
            end
        end
    end
    list(value, "", 1)
end

-- What shows while the 3-D match loads: the element "loading" over the whole
-- frame, a panel of the darkest blue (the loading view draws its ball in its
-- lower left corner), which the match removes at its kick-off.
function CreateLoadScreen()
    local old = UI.GetElementByName("loading")
    if old then
        UI.RemoveElement(old)
    end
    local loading = UIElement.New(Vector2.New(0, 0), 1920, 1080)
    loading.name = "loading"
    local on = loading:SetImageUnique("on")
    on.paint = 14
    on.color = Color.New(0.02, 0.03, 0.06, 1)
    on.borderWidth = 0
    -- Not a window over the match: the match runs under it to its kick-off.
    loading:AddFlags(0x40000000)
    UI.AddElement(loading)
end

-- The order of the statistics tables: more league goals first, then fewer league matches.
function IsBetterScorer(a, b)
    local ga, gb = a.stats:Get("GolesEnLiga"), b.stats:Get("GolesEnLiga")
    if ga ~= gb then
        return ga > gb
    end
    return a.stats:Get("PartidosLigaJugados") < b.stats:Get("PartidosLigaJugados")
end

-- Goalkeepers: fewer league goals conceded a match first, then more league matches.
function IsBetterKeeper(a, b)
    local pa, pb = a.stats:Get("PartidosLigaJugados"), b.stats:Get("PartidosLigaJugados")
    local ra = a.stats:Get("GolesEncajadosEnLiga") / math.max(pa, 1)
    local rb = b.stats:Get("GolesEncajadosEnLiga") / math.max(pb, 1)
    if ra ~= rb then
        return ra < rb
    end
    return pa > pb
end

-- A player's card (the squad windows' and the tables' procard): his name in
-- the frame the program made for it and, when the screen gave the card room,
-- his position, age and quality under it on a dark panel; nothing for a card
-- without a player.
local function ProcardLine(frame, caption, value, y)
    local width = math.max(frame.width - 16, 0)
    local left = UIElement.New(Vector2.New(8, y), width * 0.5, 26)
    left.caption = caption
    left:SetTextParamsTtf("LatoRegular", 16, Color.New(0.8666667, 0.8666667, 0.8666667, 1))
    left:SetTextGravity(16, 1)
    left.enabled = false
    frame:AddElement(left)
    local right = UIElement.New(Vector2.New(8 + width * 0.5, y), width * 0.5, 26)
    right.caption = value
    right:SetTextParamsTtf("LatoBlack", 18, Color.New(1, 1, 1, 1))
    right:SetTextGravity(16, 1)
    right.enabled = false
    frame:AddElement(right)
end

function CreateProcard(frame, player, team)
    if not frame or not player then
        return
    end
    local roomy = frame.width > 0 and frame.height >= 140
    if roomy then
        local panel = UIElement.New(Vector2.New(0, 0), frame.width, frame.height)
        local look = panel:SetImageUnique("on")
        look.paint = 14
        look.color = Color.New(0, 0, 0, 0.72)
        panel.enabled = false
        frame:AddElement(panel)
    end
    local name = UIElement.New(Vector2.New(8, 8), math.max(frame.width - 16, 0), 32)
    name.name = "procard_name"
    name.caption = player.nombre
    name:SetTextParamsTtf("LatoRegular", 22, Color.New(1, 1, 1, 1))
    name:SetTextGravity(16, 1)
    frame:AddElement(name)
    if not roomy then
        return
    end
    local lib = rawget(_G, "qvn")
    local T = function(key)
        return lib and lib.Translate and lib.Translate(key) or ""
    end
    local position = lib and lib.GetNombrePosicionLargo and lib.GetNombrePosicionLargo(player.posicion) or ""
    ProcardLine(frame, T("WIN_PLAYER_POSICION"), position, 56)
    ProcardLine(frame, T("WIN_PLAYER_EDAD"), tostring(player.edad), 86)
    ProcardLine(frame, T("PROCARD_CALIDAD"), tostring(math.floor(player.calidad * 100 + 0.5)), 116)
end

-- A box button that opens the target screen over this one: the target's back button returns here.
function UI.OpenerButton(parent, name, x, y, text, target)
    local button = UIBoxButton.New(text, false, false, EIcon.E_NEXT)
    button.name = name
    button:SetRelPosition(Vector2.New(x, y))
    button.OnClick = function()
        -- A screen in a change takes no request.
        local current = qvn.GetCurrentScreen()
        if current and current:IsLocked() then
            return
        end
        qvn.PushScreen(target)
    end
    parent:AddElement(button)
    return button
end
