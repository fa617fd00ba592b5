// Reading of pre-digested binary model twins.
#include "scene/QvEModelTwin.h"

#include "core/QvELog.h"
#include "scene/QvEModelLoader.h"
#include "scene/QvEModelResource.h"

bool ReadModelTwin(CQvEModelResource& res, CQvEModelBytes& in)
{
    (void)res;
    in.Fail();
    return false;
}
