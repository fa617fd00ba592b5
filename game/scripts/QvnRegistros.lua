-- The script side of the game's records for the sample world: statistics
-- counters of footballers, clubs and managers, trait lists, event logs, and
-- the calendar's event handlers. Every object class is registered for
-- saving, so that a loaded game finds its methods again.

-- Called for every statistic of every match: kept at hand.
local rawget, rawset, tonumber, pairs, type, setmetatable = rawget, rawset, tonumber, pairs, type, setmetatable

_serializable_metatables = rawget(_G, "_serializable_metatables") or {}
_serializable_metatables_inv = rawget(_G, "_serializable_metatables_inv") or {}

-- A class whose global, called, makes a new object.
local function Clase(nombre)
    local cls = {}
    cls.__index = cls
    setmetatable(cls, {
        __call = function(c)
            return setmetatable({}, c)
        end,
    })
    _serializable_metatables[cls] = nombre
    _serializable_metatables_inv[nombre] = cls
    return cls
end

-- Statistics: counters (numbers) or nested tables of counters, by name.
QvnStats = Clase("QvnStats")

function QvnStats:Get(clave)
    return rawget(self, clave)
end

function QvnStats:Reset(clave, valor)
    rawset(self, clave, valor)
end

function QvnStats:Add(clave, cantidad)
    rawset(self, clave, (tonumber(rawget(self, clave)) or 0) + (tonumber(cantidad) or 0))
end

-- At a season's end the season's matches become last season's; any other
-- clear starts from nothing.
function QvnStats:Clear(finTemporada)
    local jugados = tonumber(rawget(self, "PartidosJugados")) or 0
    for clave in pairs(self) do
        rawset(self, clave, nil)
    end
    if finTemporada then
        rawset(self, "PartidosJugadosTemporadaAnterior", jugados)
    end
end

-- Traits: the names a footballer or manager has. The sample world defines
-- none of its own, so evaluating one changes nothing.
TraitList = Clase("TraitList")

function TraitList:Clear()
    for clave in pairs(self) do
        rawset(self, clave, nil)
    end
end

function TraitList:SetOwner()
    return nil
end

function TraitList:Add(nombre)
    rawset(self, nombre, true)
end

TraitList.ForceAdd = TraitList.Add

function TraitList:Remove(nombre)
    rawset(self, nombre, nil)
end

function TraitList:Eval()
end

function TraitList:Has(nombre)
    return rawget(self, nombre) == true
end

function TraitList:Get(nombre)
    if rawget(self, nombre) then
        return { data = nombre }
    end
    return nil
end

function TraitList:Update()
end

function TraitList:UpdateWeek()
end

function TraitList:UpdateMonth()
end

function TraitList:UpdateTemporada()
end

-- Every trait the scripts know, by name.
Traits = {}

function Traits:List()
    return {}
end

-- A footballer's or the game's log: each entry its name and its numbers
-- (clubs are kept out: a saved log holds plain values only).
EventLog = Clase("EventLog")

function EventLog:AddTeamEvent(nombre, _, datos)
    local entrada = { nombre = nombre }
    if type(datos) == "table" then
        for clave, valor in pairs(datos) do
            if type(valor) == "number" then
                entrada[clave] = valor
            end
        end
    end
    rawset(self, #self + 1, entrada)
end

function EventLog:Clear()
    for clave in pairs(self) do
        rawset(self, clave, nil)
    end
end

-- The calendar's events: nothing of the sample world's hangs on them.
Events = {}

function Events.WeekChange()
end

function Events.MonthChange()
end

function Events.OnDiaPartido()
end

Enum = rawget(_G, "Enum") or {}
Enum.Types = Enum.Types or {}
