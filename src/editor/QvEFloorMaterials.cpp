// The shader objects of floor tiles and wall groups, shared by name.
#include "editor/QvEFloor.h"

void CQvEFloor::FloorMaterial(CQvEShader& out, uint32_t texture, uint32_t layers) const
{
    // Pending: the material "floor_<texture>_<layers>" configured from the parameters.
    (void)texture;
    (void)layers;
    out = CQvEShader();
}

void CQvEFloor::WallMaterial(CQvEShader& out, uint32_t lowTile, uint32_t highTile) const
{
    // Pending: the material "wall_<style>_<low>_<high>" configured from the wall style.
    (void)lowTile;
    (void)highTile;
    out = CQvEShader();
}

void CQvEFloor::SwapWallShaders(const CQvEModel& model, bool high)
{
    // Pending: moves the model's wall materials between the low and the high definitions.
    (void)model;
    (void)high;
}
