-- The script side of the game's records for the sample world: statistics
-- counters of footballers, clubs and managers, trait lists, event logs, and
-- the calendar's event handlers. Every object class is registered for
-- saving, so that a loaded game finds its methods again.

-- Called for every statistic of every match: kept at hand.
local rawget, rawset, pairs, type, setmetatable = rawget, rawset, pairs, type, setmetatable

_serializable_metatables = rawget(_G, "_serializable_metatables") or {}
_serializable_metatables_inv = rawget(_G, "_serializable_metatables_inv") or {}

-- A class whose global, called, makes a new object; `datos` names the
-- object's plain table of values, made with it by `nuevos` (beside it in
-- memory: the program reads the two together).
local function Clase(nombre, datos, nuevos)
    local cls = {}
    cls.__index = cls
    setmetatable(cls, {
        __call = function(c)
            if datos then
                return setmetatable({ [datos] = nuevos() }, c)
            end
            return setmetatable({}, c)
        end,
    })
    _serializable_metatables[cls] = nombre
    _serializable_metatables_inv[nombre] = cls
    return cls
end

local function TablaVacia()
    return {}
end

-- An object's plain table under `campo`, made if it has none.
local function Valores(self, campo)
    local t = self[campo]
    if not t then
        t = {}
        rawset(self, campo, t)
    end
    return t
end

-- Statistics: counters (numbers) or nested tables of counters, by name, in
-- a plain table of their own (no metamethods on the way: the program reads
-- and writes them by the million). It starts empty and grows with the keys
-- counted: most footballers count a handful, and each full collection walks
-- every slot of every table.
QvnStats = Clase("QvnStats", "datos", TablaVacia)

-- The values table is read in place (`or` reaches Valores only for an
-- object that has none): these run for every statistic of every match.
function QvnStats:Get(clave)
    return (self.datos or Valores(self, "datos"))[clave]
end

function QvnStats:Reset(clave, valor)
    local d = self.datos or Valores(self, "datos")
    d[clave] = valor
end

-- Counters are numbers; one never counted starts at 0.
function QvnStats:Add(clave, cantidad)
    local d = self.datos or Valores(self, "datos")
    d[clave] = (d[clave] or 0) + cantidad
end

-- At a season's end the season's matches become last season's; any other
-- clear starts from nothing.
function QvnStats:Clear(finTemporada)
    -- Emptied in place: the table keeps its size for the next season.
    local d = self.datos or Valores(self, "datos")
    local jugados = d.PartidosJugados
    for clave in pairs(d) do
        d[clave] = nil
    end
    if finTemporada then
        d.PartidosJugadosTemporadaAnterior = type(jugados) == "number" and jugados or 0
    end
end

-- Traits: the names a footballer or manager has, in a plain table of their
-- own. The sample world defines none of its own, so evaluating one changes
-- nothing.
TraitList = Clase("TraitList", "nombres", TablaVacia)

-- Emptied in place, like the statistics.
function TraitList:Clear()
    local n = self.nombres or Valores(self, "nombres")
    for nombre in pairs(n) do
        n[nombre] = nil
    end
end

function TraitList:SetOwner()
    return nil
end

function TraitList:Add(nombre)
    Valores(self, "nombres")[nombre] = true
end

TraitList.ForceAdd = TraitList.Add

function TraitList:Remove(nombre)
    Valores(self, "nombres")[nombre] = nil
end

function TraitList:Eval()
end

function TraitList:Has(nombre)
    return (self.nombres or Valores(self, "nombres"))[nombre] == true
end

-- The trait's value: its name (the program reads a table's "data" or the
-- value itself, so no table is made per call).
function TraitList:Get(nombre)
    if (self.nombres or Valores(self, "nombres"))[nombre] then
        return nombre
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

function Events.StartTemporada()
end

function Events.EndTemporada()
end

function Events.OnEndCompeticion(competicion)
end

Enum = rawget(_G, "Enum") or {}
Enum.Types = Enum.Types or {}
