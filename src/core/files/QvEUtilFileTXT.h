// Tokenizer of the engine's text files: the whole text is held in one buffer
// and handed out word by word, number by number or line by line.
#pragma once

#include <cstdint>

#include "core/QvEString.h"

class CQvEUtilFileTXT
{
public:
    // Reads the whole file through the file manager; a missing file gives an
    // empty tokenizer on which every read returns its empty result.
    explicit CQvEUtilFileTXT(const char* fileName);
    // Copies a block of text; the optional name is used in messages.
    CQvEUtilFileTXT(const void* data, int length, const char* name = nullptr);
    ~CQvEUtilFileTXT();

    CQvEUtilFileTXT(const CQvEUtilFileTXT&) = delete;
    CQvEUtilFileTXT& operator=(const CQvEUtilFileTXT&) = delete;

    bool IsEmpty() const { return m_pBuffer == nullptr; }
    const char* GetFileName() const { return m_Name.c_str(); }

    // Words. keepCase: no upper-casing; skipSeparators: the full separator
    // set is skipped before the word, otherwise spaces only.
    bool ReadToken(char* buffer, int bufferSize, bool keepCase = false, bool skipSeparators = true);
    bool GetToken(CQvEString& token, bool keepCase = false, bool skipSeparators = true);
    void Expect(const char* word);
    void UngetToken();

    float GetNumber();
    int32_t GetInteger();
    uint32_t GetUnsigned();
    bool GetBool();
    bool GetQuotedString(CQvEString& text);
    void GetColor(float& r, float& g, float& b, float& a);

    bool Accept(char c);
    // Skips blanks and returns the next character without taking it (0 at the end).
    char PeekChar();
    int SkipSeparators(bool spacesOnly = false);
    void SkipBlock(bool alreadyInside = false);
    void SkipTokenBlock(CQvEString& scratch);

    bool NextLine();
    bool GetRawLine(CQvEString& line);
    bool GetTrimmedLine(CQvEString& line);
    bool GetLine(char** line);
    char GetChar();
    int GetLineNumber() const;

    bool AtEnd() const;
    // The cursor as an offset into the text (-1 once the text counts as read),
    // so that a reader can put back what it read.
    int GetOffset() const;
    void SetOffset(int offset);

private:
    const char* TextEnd() const { return m_pBuffer + m_uSize - 1; }
    template <class T> T ScanNumber(int kind, bool* ok);

    CQvEString m_Name;
    char* m_pBuffer = nullptr;
    uint32_t m_uSize = 0;
    char* m_pCursor = nullptr;
};
