#include "ai/trees/QvTreeBuilders.h"

#include <map>

#include "bt/LeafRegistry.h"
#include "bt/TreeBuilder.h"
#include "match/QvBehaviour.h"

namespace {

const myBT::TreeBuilder<CQvSoccerPlayer>& Builder()
{
    static const myBT::TreeBuilder<CQvSoccerPlayer> s_tBuilder(myBT::LeafRegistry<CQvSoccerPlayer>::Instance(),
                                                               &FindSubtreeBuilder);
    return s_tBuilder;
}

void BuildRoot(const char* name, CQvPlayerNode* root) { Builder().Build(GetTreeDescription(name), root); }

void Continue(const char* name, CQvPlayerNode** cursor)
{
    if (cursor && *cursor)
        *cursor = Builder().Build(GetTreeDescription(name), *cursor);
}

} // namespace

void CrearArbolPortero(CQvPlayerNode* root) { BuildRoot("CrearArbolPortero", root); }
void CrearArbolLateral(CQvPlayerNode* root) { BuildRoot("CrearArbolLateral", root); }
void CrearArbolCentral(CQvPlayerNode* root) { BuildRoot("CrearArbolCentral", root); }
void CrearArbolLibero(CQvPlayerNode* root) { BuildRoot("CrearArbolLibero", root); }
void CrearArbolInterior(CQvPlayerNode* root) { BuildRoot("CrearArbolInterior", root); }
void CrearArbolPivote(CQvPlayerNode* root) { BuildRoot("CrearArbolPivote", root); }
void CrearArbolMediocentro(CQvPlayerNode* root) { BuildRoot("CrearArbolMediocentro", root); }
void CrearArbolDelanteroCentro(CQvPlayerNode* root) { BuildRoot("CrearArbolDelanteroCentro", root); }
void CrearArbolExtremo(CQvPlayerNode* root) { BuildRoot("CrearArbolExtremo", root); }
void CrearArbolMediapunta(CQvPlayerNode* root) { BuildRoot("CrearArbolMediapunta", root); }

void CrearSubarbolComun(CQvPlayerNode** cursor) { Continue("CrearSubarbolComun", cursor); }
void CrearSubarbolControlBalon(CQvPlayerNode** cursor) { Continue("CrearSubarbolControlBalon", cursor); }
void CrearSubarbolRemate(CQvPlayerNode** cursor) { Continue("CrearSubarbolRemate", cursor); }
void CrearSubarbolPase(CQvPlayerNode** cursor) { Continue("CrearSubarbolPase", cursor); }
void CrearSubarbolPaseDelanteroCentro(CQvPlayerNode** cursor) { Continue("CrearSubarbolPaseDelanteroCentro", cursor); }
void CrearSubarbolPaseExtremo(CQvPlayerNode** cursor) { Continue("CrearSubarbolPaseExtremo", cursor); }
void CrearSubarbolPaseMediapunta(CQvPlayerNode** cursor) { Continue("CrearSubarbolPaseMediapunta", cursor); }
void CrearSubarbolPaseMediocentro(CQvPlayerNode** cursor) { Continue("CrearSubarbolPaseMediocentro", cursor); }
void CrearSubarbolPaseLibero(CQvPlayerNode** cursor) { Continue("CrearSubarbolPaseLibero", cursor); }
void CrearSubarbolCartaBanda(CQvPlayerNode** cursor) { Continue("CrearSubarbolCartaBanda", cursor); }
void CrearSubarbolJuegoBanda(CQvPlayerNode** cursor) { Continue("CrearSubarbolJuegoBanda", cursor); }
void CrearSubarbolBalonLibre(CQvPlayerNode** cursor) { Continue("CrearSubarbolBalonLibre", cursor); }
void CrearSubarbolCartaBandaAdelantar(CQvPlayerNode** cursor) { Continue("CrearSubarbolCartaBandaAdelantar", cursor); }
void CrearSubarbolIntercepcion(CQvPlayerNode** cursor) { Continue("CrearSubarbolIntercepcion", cursor); }
void CrearSubarbolPresion(CQvPlayerNode** cursor) { Continue("CrearSubarbolPresion", cursor); }
void CrearSubarbolMarcaje(CQvPlayerNode** cursor) { Continue("CrearSubarbolMarcaje", cursor); }

PFNCrearArbol GetTreeBuilderForType(int32_t type)
{
    // By the bit index of the demarcation: portero, laterales, libero,
    // centrales, interior, pivote, delantero centro, mediocentro, interior,
    // extremo, mediapunta, extremo, mediocentro, mediapuntas, pivote.
    static const PFNCrearArbol kBuilders[kQvBehaviourTypeCount] = {
        &CrearArbolPortero,         &CrearArbolLateral,     &CrearArbolLateral,     &CrearArbolLibero,
        &CrearArbolCentral,         &CrearArbolCentral,     &CrearArbolInterior,    &CrearArbolPivote,
        &CrearArbolDelanteroCentro, &CrearArbolMediocentro, &CrearArbolInterior,    &CrearArbolExtremo,
        &CrearArbolMediapunta,      &CrearArbolExtremo,     &CrearArbolMediocentro, &CrearArbolMediapunta,
        &CrearArbolMediapunta,      &CrearArbolPivote,
    };
    return type >= 0 && type < kQvBehaviourTypeCount ? kBuilders[type] : nullptr;
}

PFNCrearSubarbol FindSubtreeBuilder(const std::string& name)
{
    static const std::map<std::string, PFNCrearSubarbol> kSubtrees = {
        {"CrearSubarbolComun", &CrearSubarbolComun},
        {"CrearSubarbolControlBalon", &CrearSubarbolControlBalon},
        {"CrearSubarbolRemate", &CrearSubarbolRemate},
        {"CrearSubarbolPase", &CrearSubarbolPase},
        {"CrearSubarbolPaseDelanteroCentro", &CrearSubarbolPaseDelanteroCentro},
        {"CrearSubarbolPaseExtremo", &CrearSubarbolPaseExtremo},
        {"CrearSubarbolPaseMediapunta", &CrearSubarbolPaseMediapunta},
        {"CrearSubarbolPaseMediocentro", &CrearSubarbolPaseMediocentro},
        {"CrearSubarbolPaseLibero", &CrearSubarbolPaseLibero},
        {"CrearSubarbolCartaBanda", &CrearSubarbolCartaBanda},
        {"CrearSubarbolJuegoBanda", &CrearSubarbolJuegoBanda},
        {"CrearSubarbolBalonLibre", &CrearSubarbolBalonLibre},
        {"CrearSubarbolCartaBandaAdelantar", &CrearSubarbolCartaBandaAdelantar},
        {"CrearSubarbolIntercepcion", &CrearSubarbolIntercepcion},
        {"CrearSubarbolPresion", &CrearSubarbolPresion},
        {"CrearSubarbolMarcaje", &CrearSubarbolMarcaje},
    };
    auto it = kSubtrees.find(name);
    return it == kSubtrees.end() ? nullptr : it->second;
}

void BuildTreeForType(int32_t type, CQvPlayerNode* root)
{
    if (PFNCrearArbol build = GetTreeBuilderForType(type))
        build(root);
}

void QvInstallBehaviourTrees() { CQvBehaviour<CQvSoccerPlayer>::InstallTreeBuilder(&BuildTreeForType); }

const myBT::STreeDescription& GetTreeDescription(const std::string& name)
{
    // Parsed once, on first use (the main thread builds the trees).
    static const std::map<std::string, myBT::STreeDescription> s_mapParsed = [] {
        std::map<std::string, myBT::STreeDescription> parsed;
        for (const SQvTreeText& text : GetTreeTexts())
            parsed.emplace(text.m_szName, myBT::ParseTreeDescription(text.m_szName, text.m_szText));
        return parsed;
    }();
    static const myBT::STreeDescription s_tNone;
    auto it = s_mapParsed.find(name);
    return it == s_mapParsed.end() ? s_tNone : it->second;
}

std::string CheckTreeDescriptions()
{
    std::string out;
    for (const SQvTreeText& text : GetTreeTexts())
    {
        const auto errors = Builder().Check(GetTreeDescription(text.m_szName), text.m_bSubtree);
        out += myBT::FormatDescriptionErrors(text.m_szName, errors);
    }
    return out;
}
