#include "effects/QvESnake.h"

CQvESnake::CQvESnake() = default;

CQvESnake::CQvESnake(const CQvESnake& other) = default;

CQvESnake::~CQvESnake() = default;
