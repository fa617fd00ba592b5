#pragma once
// Constants every source file shares: the "not set" markers, the debug
// colours of the match and the eight ground directions with their orders.
#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"

// "Not set": all 32 bits set. Compare bit patterns (IsUndefinedFloat), never
// floats: a NaN is not even equal to itself.
inline constexpr float UNDEFINED_FLOAT = QV_UNDEFINED_FLOAT_VALUE;
inline constexpr CQvEVector3 UNDEFINED_VECTOR3{UNDEFINED_FLOAT, UNDEFINED_FLOAT, UNDEFINED_FLOAT};
inline constexpr CQvEVector4 UNDEFINED_VECTOR4{UNDEFINED_FLOAT, UNDEFINED_FLOAT, UNDEFINED_FLOAT, UNDEFINED_FLOAT};
// The game layer's undefined 4-vector keeps w at 0.
inline constexpr CQvEVector4 UNDEFINED_VECTOR4_W0{UNDEFINED_FLOAT, UNDEFINED_FLOAT, UNDEFINED_FLOAT, 0.0f};

inline constexpr CQvEColor COLOR_YELLOW{1.0f, 218.0f / 255.0f, 27.0f / 255.0f, 0.6f};
inline constexpr CQvEColor COLOR_RED{1.0f, 0.0f, 0.0f, 0.6f};
inline constexpr CQvEColor COLOR_WHITE{1.0f, 1.0f, 1.0f, 0.6f};
inline constexpr CQvEColor COLOR_WHITE_B{1.0f, 1.0f, 1.0f, 0.6f};
inline constexpr CQvEColor COLOR_BLACK{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr CQvEColor COLOR_DARK_GREEN{0.21f, 0.33f, 0.26f, 0.6f};
inline constexpr CQvEColor COLOR_CYAN{0.0f, 1.0f, 1.0f, 0.6f};
inline constexpr CQvEColor COLOR_CYAN_B{0.0f, 1.0f, 1.0f, 0.6f};

// Appends the eight unit directions of the ground plane, from -x round
// through +z, +x and -z (diagonals between).
void InitAxisDirectionTable(TQvEDArray<CQvEVector3>& table);
// Appends 32 unit ground directions, entry k turned k(k+1)/2 sixteenths of
// half a turn from -x towards +z: every sixteenth once, in a scattered order.
void InitDirectionTable32(TQvEDArray<CQvEVector3>& table);

// Each appends its eight indices into the direction table. A, D, H, I, K and
// L start with +z, the others with -z.
void MakeIndexOrderA(TQvEDArray<unsigned int>& order);
void MakeIndexOrderB(TQvEDArray<unsigned int>& order);
void MakeIndexOrderC(TQvEDArray<unsigned int>& order);
void MakeIndexOrderD(TQvEDArray<unsigned int>& order);
void MakeIndexOrderE(TQvEDArray<unsigned int>& order);
void MakeIndexOrderF(TQvEDArray<unsigned int>& order);
void MakeIndexOrderG(TQvEDArray<unsigned int>& order);
void MakeIndexOrderH(TQvEDArray<unsigned int>& order);
void MakeIndexOrderI(TQvEDArray<unsigned int>& order);
void MakeIndexOrderJ(TQvEDArray<unsigned int>& order);
void MakeIndexOrderK(TQvEDArray<unsigned int>& order);
void MakeIndexOrderL(TQvEDArray<unsigned int>& order);

enum EIndexOrder
{
    INDEX_ORDER_A,
    INDEX_ORDER_B,
    INDEX_ORDER_C,
    INDEX_ORDER_D,
    INDEX_ORDER_E,
    INDEX_ORDER_F,
    INDEX_ORDER_G,
    INDEX_ORDER_H,
    INDEX_ORDER_I,
    INDEX_ORDER_J,
    INDEX_ORDER_K,
    INDEX_ORDER_L,
    INDEX_ORDER_COUNT
};

struct SDirectionTables
{
    TQvEDArray<CQvEVector3> directions;
    TQvEDArray<unsigned int> orders[INDEX_ORDER_COUNT]; // by EIndexOrder
};

// The shared tables, built on first use and never changed after.
const SDirectionTables& GetDirectionTables();
