// The element's animation handlers with a completion call.
#include "ui/QvEUIElement.h"
#include "ui/QvnAnim.h"

QvnAnim::CQvnAnimSequencerParallel* CQvEUIElement::Animate(std::function<void()> onDone, uint32_t* outId)
{
    QvnAnim::CQvnAnimSequencerParallel* sequencer = QvnAnim::CQvnAnimSequencerParallel::Create();
    const uint32_t id = QvnAnim::RegisterHandler(this, sequencer, std::move(onDone));
    m_arrAnimIds.Append(id);
    if (outId)
        *outId = id;
    return sequencer;
}

uint32_t CQvEUIElement::Animate(QvnAnim::CQvnAnimSequencer* steps, std::function<void()> onDone)
{
    if (!steps)
        return 0;
    uint32_t id = 0;
    Animate(std::move(onDone), &id)->InitFrom(steps);
    return id;
}
