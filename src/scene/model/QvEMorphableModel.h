// A model assembled from a basic model, interchangeable pieces and cloths.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "reflection/QvEGenericObject.h"

// The description only: the object files read and write it, and the editor offers its names.
class CQvEMorphableModel : public CQvEGenericObject
{
public:
    class Piece
    {
    public:
        CQvEString m_PieceName;
        TQvEDArray<CQvEString> m_arrModels;
    };

    class Cloth
    {
    public:
        CQvEString m_ClothName;
        CQvEString m_Category;
        CQvEString m_Qom;
        TQvEDArray<CQvEString> m_arrLabels;
        bool m_bHead = false;
    };

    CQvEMorphableModel();
    ~CQvEMorphableModel() override;

    static int32_t s_iType;

    CQvEString m_BasicModel;
    TQvEDArray<Piece> m_arrPieces;
    TQvEDArray<Cloth> m_arrCloths;
};
