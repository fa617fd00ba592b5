#include "matchsim/CommentsParams.h"

int32_t CCommentsParams::s_iType = -1;

CCommentsParams::CCommentsParams() = default;

CCommentsParams::~CCommentsParams() = default;
