-- The script side of the game's records for the sample world: statistics
-- counters of footballers, clubs and managers, trait lists, event logs, and
-- the calendar's event handlers. Every object class is registered for
-- saving, so that a loaded game finds its methods again.

-- Called for every statistic of every match: kept at hand.
local rawget, rawset, pairs, type, setmetatable, getmetatable = rawget, rawset, pairs, type, setmetatable, getmetatable

_serializable_metatables = rawget(_G, "_serializable_metatables") or {}
_serializable_metatables_inv = rawget(_G, "_serializable_metatables_inv") or {}

-- A class whose global, called, makes a new object: the table that `nuevo`
-- makes (an empty one without it), with the class as its metatable.
local function Clase(nombre, nuevo)
    local cls = {}
    cls.__index = cls
    setmetatable(cls, {
        __call = function(c)
            return setmetatable(nuevo and nuevo() or {}, c)
        end,
    })
    _serializable_metatables[cls] = nombre
    _serializable_metatables_inv[nombre] = cls
    return cls
end

-- Statistics: counters (numbers) or nested tables of counters, by name.
-- The names the program counts have a slot each in the object's own array,
-- every slot there from the start (a counter never counted reads 0): a
-- match's or a week's counters of one footballer lie side by side, and a
-- statistic costs one read of a shared name table and one of the array.
-- Slot 1 holds the table of any other names (false until one is counted).
-- The program asks for the lines of this array that a match's or an injury's
-- calls are about to read (slot k on line 1 + (k - 1) / 4 of the object): a
-- change in this order only makes those hints miss.
local CLAVES = {
    -- read every week and after every match: next to the object's header
    "PartidosJugados",
    -- after every match of the footballer's club
    "PartidosSinJugar", "PartidosSinJugarConsecutivos", "PartidosLigaSinJugar",
    "TotalPartidosJugados", "CurTeamPartidosJugados", "PartidosOficiales",
    "TotalPartidosOficiales", "Competicion", "PartidosMarcandoConsecutivos", "PartidosSinMarcarConsecutivos",
    "PartidosEnDemarcaciones", "PartidosJugadosPorDemarcacionEnLiga", "PartidosLigaJugados", "VecesTitular",
    "TotalVecesTitular", "VecesSustituido", "TotalVecesSustituido", "VecesDesdeBanquillo",
    "TotalVecesDesdeBanquillo", "PartidosMarcandoGolDecisivo",
    "Goles", "TotalGoles", "CurTeamGoles", "GolesEnLiga", "AsistenciasGol", "TotalAsistenciasGol",
    "CurTeamAsistenciasGol", "AsistenciasGolEnLiga", "GolesEncajados", "TotalGolesEncajados",
    "CurTeamGolesEncajados", "GolesEncajadosEnLiga", "FaltasDirectas",
    "Amarillas", "TotalAmarillas", "CurTeamAmarillas", "AmarillasEnLiga", "Rojas", "TotalRojas",
    "CurTeamRojas", "RojasEnLiga", "Expulsiones", "TotalExpulsiones",
    -- injuries, the week, the market and the season
    "DiasLesionado", "TotalDiasLesionado", "_estado_forma_inicial", "SemanaMercado",
    "_oferta_interesante", "_oferta_interesante_jug", "_oferta_interesante_eq", "_multado_estadio",
    "_multado_competicion", "PartidosJugadosTemporadaAnterior",
    -- every starter of an official match: names added after the others, so
    -- that the slots above keep their places
    "VecesTitularOficiales", "TotalVecesTitularOficiales",
}
local RANURA = {}
for i, clave in ipairs(CLAVES) do
    RANURA[clave] = i + 1
end
local RANURAS = #CLAVES + 1
local R_JUGADOS = RANURA.PartidosJugados
local R_ANTERIOR = RANURA.PartidosJugadosTemporadaAnterior

-- A new object's array, made at its full size at once.
local NuevoArray = loadstring("return {false" .. string.rep(", 0", #CLAVES) .. "}")

QvnStats = Clase("QvnStats", NuevoArray)
local ClaseStats = QvnStats

-- An object of an older layout takes this one: its counters by name under
-- "datos", or a shorter array (from before the last names had slots of
-- their own, with those names' counters in the table of the others).
local function Completar(self)
    if rawget(self, RANURAS) ~= nil then
        return
    end
    local o = rawget(self, 1)
    if o ~= nil then
        for r = 2, RANURAS do
            if rawget(self, r) == nil then
                rawset(self, r, 0)
            end
        end
        if type(o) == "table" then
            for clave, r in pairs(RANURA) do
                local v = rawget(o, clave)
                if v ~= nil then
                    rawset(self, r, v)
                    rawset(o, clave, nil)
                end
            end
            if next(o) == nil then
                rawset(self, 1, false)
            end
        end
        return
    end
    local datos = rawget(self, "datos")
    rawset(self, "datos", nil)
    rawset(self, 1, false)
    for r = 2, RANURAS do
        rawset(self, r, 0)
    end
    if type(datos) == "table" then
        for clave, valor in pairs(datos) do
            ClaseStats.Reset(self, clave, valor)
        end
    end
end

local function Otros(self)
    local o = self[1]
    if not o then
        if o == nil then
            Completar(self)
        end
        o = {}
        self[1] = o
    end
    return o
end

function QvnStats:Get(clave)
    local r = RANURA[clave]
    if r then
        local v = self[r]
        if v == nil then
            Completar(self)
            v = self[r]
        end
        return v
    end
    local o = self[1]
    if o == nil then
        Completar(self)
        o = self[1]
    end
    if o then
        return o[clave]
    end
    return nil
end

function QvnStats:Reset(clave, valor)
    local r = RANURA[clave]
    if r then
        if self[r] == nil then
            Completar(self)
        end
        self[r] = valor
        return
    end
    Otros(self)[clave] = valor
end

function QvnStats:Add(clave, cantidad)
    local r = RANURA[clave]
    if r then
        local v = self[r]
        if v == nil then
            Completar(self)
            v = self[r] or 0
        end
        self[r] = v + cantidad
        return
    end
    local o = Otros(self)
    o[clave] = (o[clave] or 0) + cantidad
end

-- The slots of the names the program counts, and the slot of the table of
-- the others, for a program that writes a run of counters into the object
-- itself (a match's close writes a dozen of each footballer's): given only
-- while the object's methods are this file's, so that a write the program
-- makes there is what Add and Reset would make of it (a number into a slot
-- or a plain table's entry that holds one or nothing; any other write is
-- left to them); nil otherwise.
-- While Clear is this file's too, the last slot it writes: a clear of an
-- object whose slot 1 holds false and every slot after it to that one 0
-- (a new object's, or one just cleared) leaves it as it was. Then too the
-- slot that a season's end copies and the one it copies it to: a clear of
-- an object whose slots are all there puts 0 in every slot from 2 to the
-- last, empties the table in slot 1 (if it holds one) and, at a season's
-- end, puts the copied slot's number (0 for anything else) in the other.
local ClaseAdd, ClaseReset, ClaseGet = QvnStats.Add, QvnStats.Reset, QvnStats.Get
local ClaseClear

function QvnStats:Ranuras()
    if self.Add == ClaseAdd and self.Reset == ClaseReset and self.Get == ClaseGet then
        if ClaseClear ~= nil and self.Clear == ClaseClear then
            return RANURA, 1, RANURAS, R_JUGADOS, R_ANTERIOR
        end
        return RANURA, 1
    end
    return nil
end

-- `self[k] = valor` for each slot from `desde` to `hasta`, one statement a
-- slot: a clear runs for every footballer at each new game and season, and a
-- loop's own steps would cost a third as much again as its stores.
local function Ponerlas(desde, hasta, valor)
    local t = {}
    for r = desde, hasta do
        t[#t + 1] = "self[" .. r .. "] = " .. valor
    end
    return table.concat(t, "\n")
end

-- At a season's end the season's matches become last season's; any other
-- clear starts from nothing.
QvnStats.Clear = loadstring([[
local rawget, pairs, type, Completar, R_JUGADOS, R_ANTERIOR, RANURAS = ...
return function(self, finTemporada)
    if rawget(self, RANURAS) == nil then
        Completar(self)
    end
    local jugados = self[R_JUGADOS]
]] .. Ponerlas(2, RANURAS, "0") .. [[

    -- Emptied in place: the table keeps its size for the next season.
    local o = self[1]
    if o then
        for clave in pairs(o) do
            o[clave] = nil
        end
    end
    if finTemporada then
        self[R_ANTERIOR] = type(jugados) == "number" and jugados or 0
    end
end
]], "=QvnStats:Clear")(rawget, pairs, type, Completar, R_JUGADOS, R_ANTERIOR, RANURAS)
ClaseClear = QvnStats.Clear

-- Saved by name, the values of the slots (those of `nombres`, from slot 2
-- on) that are not `vacio`, then those of the table in slot 1: the slots'
-- order is this file's alone.
local function PorNombre(self, nombres, vacio)
    local t = {}
    for i, nombre in ipairs(nombres) do
        local v = self[i + 1]
        if v ~= vacio and v ~= nil then
            t[nombre] = v
        end
    end
    local o = self[1]
    if o then
        for nombre, v in pairs(o) do
            t[nombre] = v
        end
    end
    return t
end

-- A new object of the class with every pair of a saved table put in by
-- `poner`.
local function DesdeNombres(cls, t, poner)
    local self = cls()
    if type(t) == "table" then
        for nombre, v in pairs(t) do
            poner(self, nombre, v)
        end
    end
    return self
end

-- Counters never counted are left out.
function QvnStats._serialize(self)
    Completar(self)
    return PorNombre(self, CLAVES, 0)
end

function QvnStats._deserialize(cls, t)
    return DesdeNombres(cls, t, ClaseStats.Reset)
end

-- Traits: the names a footballer or manager has. The names the program
-- asks about have a slot each in the object's own array (true or false,
-- every slot there from the start), so that asking for one reads a line
-- right after the object's header and no table of names is kept for most
-- footballers; slot 1 holds the table of any other names (false until one
-- is added). The sample world defines no trait of its own, so evaluating
-- one changes nothing. The object itself has no named fields: a method
-- looked up on it reads only its header, never a node of its own.
local RASGOS = {
    -- asked every week: on the first line of the array
    "en_forma", "trotamundos", "motivado",
    "fragil", "portero_pretemporada", "descentrado", "descontento", "fiel", "lider", "veloz",
    "aprendiz", "hat_trick", "canonero", "rookie", "en_racha", "efectivo", "abrelatas",
}
local RASGO = {}
for i, nombre in ipairs(RASGOS) do
    RASGO[nombre] = i + 1
end
local RANURAS_RASGO = #RASGOS + 1

local NuevaLista = loadstring("return {false" .. string.rep(", false", #RASGOS) .. "}")
TraitList = Clase("TraitList", NuevaLista)
local ClaseRasgos = TraitList

-- A list of an older layout (all its names in one table, under "nombres" or
-- in slot 1, as older saved games hold it) takes this one.
local function CompletarRasgos(self)
    if rawget(self, RANURAS_RASGO) ~= nil then
        return
    end
    local n = rawget(self, 1) or rawget(self, "nombres")
    rawset(self, "nombres", nil)
    rawset(self, 1, false)
    for r = 2, RANURAS_RASGO do
        rawset(self, r, false)
    end
    if type(n) == "table" then
        for nombre, v in pairs(n) do
            if v == true then
                ClaseRasgos.Add(self, nombre)
            end
        end
    end
end

-- The table of the names without a slot, made when first needed.
local function OtrosRasgos(self)
    local o = self[1]
    if not o then
        o = {}
        self[1] = o
    end
    return o
end

-- Emptied in place, like the statistics.
TraitList.Clear = loadstring([[
local rawget, pairs, CompletarRasgos, RANURAS_RASGO = ...
return function(self)
    if rawget(self, RANURAS_RASGO) == nil then
        CompletarRasgos(self)
    end
]] .. Ponerlas(2, RANURAS_RASGO, "false") .. [[

    local o = self[1]
    if o then
        for nombre in pairs(o) do
            o[nombre] = nil
        end
    end
end
]], "=TraitList:Clear")(rawget, pairs, CompletarRasgos, RANURAS_RASGO)

function TraitList:SetOwner()
    return nil
end

function TraitList:Add(nombre)
    local r = RASGO[nombre]
    if r then
        if self[r] == nil then
            CompletarRasgos(self)
        end
        self[r] = true
        return
    end
    if self[RANURAS_RASGO] == nil then
        CompletarRasgos(self)
    end
    OtrosRasgos(self)[nombre] = true
end

TraitList.ForceAdd = TraitList.Add

function TraitList:Remove(nombre)
    local r = RASGO[nombre]
    if r then
        if self[r] == nil then
            CompletarRasgos(self)
        end
        self[r] = false
        return
    end
    if self[RANURAS_RASGO] == nil then
        CompletarRasgos(self)
    end
    local o = self[1]
    if o then
        o[nombre] = nil
    end
end

function TraitList:Eval()
end

function TraitList:Has(nombre)
    local r = RASGO[nombre]
    if r then
        local v = self[r]
        if v == nil then
            CompletarRasgos(self)
            v = self[r]
        end
        return v
    end
    if self[RANURAS_RASGO] == nil then
        CompletarRasgos(self)
    end
    local o = self[1]
    return o ~= false and o[nombre] == true
end

-- The slots of the names the program asks about, the slot of the table of
-- the others and the last slot (nil there: a list of an older layout), for a
-- program that reads Has and writes Add in the object itself: given only
-- while the object's Has and Add are this file's, so that what the program
-- reads or writes there is what they would; nil otherwise.
local ClaseHas, ClaseAddRasgo = TraitList.Has, TraitList.Add

function TraitList:Ranuras()
    if self.Has == ClaseHas and self.Add == ClaseAddRasgo then
        return RASGO, 1, RANURAS_RASGO
    end
    return nil
end

-- The trait's value: its name (the program reads a table's "data" or the
-- value itself, so no table is made per call).
function TraitList:Get(nombre)
    if ClaseRasgos.Has(self, nombre) then
        return nombre
    end
    return nil
end

-- Saved as the set of its names.
function TraitList._serialize(self)
    CompletarRasgos(self)
    return PorNombre(self, RASGOS, false)
end

function TraitList._deserialize(cls, t)
    return DesdeNombres(cls, t, function(self, nombre, v)
        if v == true then
            ClaseRasgos.Add(self, nombre)
        end
    end)
end

function TraitList:Update()
end

function TraitList:UpdateWeek()
end

function TraitList:UpdateMonth()
end

function TraitList:UpdateTemporada()
end

-- Every trait a footballer of the sample world can have, by name: the ones
-- his team file gives him and the ones he earns on the pitch or by his mood
-- (the sporting director can search for each). Internal marks of the
-- program's own, such as the goalkeeper's preseason mark, are not traits.
Traits = {}

local LISTA_RASGOS = {
    "veloz", "lider", "fiel", "trotamundos", "fragil", "canonero", "hat_trick", "abrelatas", "efectivo",
    "en_racha", "en_forma", "aprendiz", "rookie", "motivado", "descontento", "descentrado",
}

function Traits:List()
    local lista = {}
    for i, nombre in ipairs(LISTA_RASGOS) do
        lista[i] = nombre
    end
    return lista
end

-- A footballer's or the game's log: each entry its name and its numbers
-- (clubs are kept out: a saved log holds plain values only), or only its
-- name when it has no numbers.
EventLog = Clase("EventLog")

function EventLog:AddTeamEvent(nombre, _, datos)
    local entrada
    if datos == nil then
        -- An entry of a name alone is the name itself: no table to keep
        -- (and walk at every collection) for every footballer's club.
        entrada = nombre
    elseif type(datos) == "table" and getmetatable(datos) == nil then
        -- The table the program made for this call becomes the entry, its
        -- other values dropped: no second table, and none grown key by key.
        for clave, valor in pairs(datos) do
            if type(valor) ~= "number" then
                datos[clave] = nil
            end
        end
        entrada = datos
        if entrada.nombre == nil then
            entrada.nombre = nombre
        end
    else
        entrada = { nombre = nombre }
        if type(datos) == "table" then
            for clave, valor in pairs(datos) do
                if type(valor) == "number" then
                    entrada[clave] = valor
                end
            end
        end
    end
    rawset(self, #self + 1, entrada)
end

-- Whether the program may append an entry of its own numbers itself (a new
-- table without a metatable, every value a number, no `nombre`), as
-- AddTeamEvent above would: only while the object's AddTeamEvent is this
-- file's.
local ClaseAddTeamEvent = EventLog.AddTeamEvent

function EventLog:EntradaEnSitio()
    return self.AddTeamEvent == ClaseAddTeamEvent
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

-- After the day's last preseason friendly.
function Events.OnEndPretemporada()
end

Enum = rawget(_G, "Enum") or {}
Enum.Types = Enum.Types or {}

-- A footballer's own events ("OnWeekChange", "OnMonthChange", "OnEndPartido"
-- with the match, "OnStartTemporada", "OnEndTemporada"): the sample world
-- handles none. A mod that defines Jugador.CallEvent gets every one of them.
local Jugador = rawget(_G, "Jugador")
if Jugador and rawget(Jugador, "CallEvent") == nil then
    -- (self, event name[, match])
    function Jugador.CallEvent()
    end
end
