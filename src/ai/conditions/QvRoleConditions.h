// Conditions on the player's role, position, play style, tactic settings and skill.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// His tactical role is Carrilero (2).
class CQvRolCarrileroCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactical role is SoloDefensa (3).
class CQvRolSoloDefensaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactical role is SubirAlAtaque (4).
class CQvRolSubirAlAtaqueCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactical role is Marcador (5).
class CQvRolMarcadorCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactical role is Atacante (6).
class CQvRolAtacanteCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactical role is Defensivo: 9 for the two pivots, 7 for everybody else.
class CQvRolDefensivoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactical role is Organizador (8).
class CQvRolOrganizadorCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactical role is SegundaPunta (10).
class CQvRolSegundaPuntaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactical role is Ariete (11).
class CQvRolArieteCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactical role is Ofensivo (12).
class CQvRolOfensivoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactical role is Recuperador (13).
class CQvRolRecuperadorCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactical role is TodoTerreno (14).
class CQvRolTodoTerrenoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactical role is Rematador (15).
class CQvRolRematadorCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactical role is Asistente (16).
class CQvRolAsistenteCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactical role is ConLlegada (17).
class CQvRolConLlegadaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactical role is Pasador (18).
class CQvRolPasadorCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactical role is Libre (19).
class CQvRolLibreCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He plays as a wide attacking midfielder (Mediapunta IZDO or DCHO).
class CQvSoyMediapuntaLateralCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He plays as the defensive central midfielder.
class CQvSoyMediocentroDefensivoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His team fields a defensive central midfielder.
class CQvMediocentroDefensivoEnMiEquipoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His effective play style is possession (0).
class CQvEstiloPosesionCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His effective play style is the counter-attack (1).
class CQvEstiloContraAtaqueCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His effective play style is direct (2).
class CQvEstiloDirectoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His effective play style is mixed (3).
class CQvEstiloMixtoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His team plays the custom style (4).
class CQvEstiloPersonalizadoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactic never has him dribble (2).
class CQvConduccionBalonNuncaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactic has him shoot from medium distance (1).
class CQvTiroMediaDistanciaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His tactic has him shoot from far (2).
class CQvTiroDisparoLejanoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His finishing move is the pass into the area (0).
class CQvModFinalizacionCentroAlAreaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His finishing move is the one-two (1).
class CQvModFinalizacionParedCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He is a star (rank 0, 1, 3, 4 or 5) and may chip the goalkeeper.
class CQvPuedoHacerVaselinaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He may lob a rival: rank 0, 1 or 3, or form times dribbling of 0.8 or more.
class CQvPuedoHacerSombreritoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// He may start a rehearsed move: his team's triangulations card, a star
// rank, or form times overall quality of 0.75 or more.
class CQvPuedoHacerJugadasEnsayadasCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};
