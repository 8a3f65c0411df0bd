// The errors of typed stream reading and writing, thrown by value.
#pragma once

#include <string>
#include <utility>

// A typed write failed, or a record read from a stream is not valid.
class CbvStreamException {
public:
    CbvStreamException() = default;
    explicit CbvStreamException(std::string message) : m_strMessage(std::move(message)) {}
    CbvStreamException(const CbvStreamException&) = default;
    CbvStreamException& operator=(const CbvStreamException&) = default;
    virtual ~CbvStreamException() = default;
    virtual const char* what() const { return m_strMessage.c_str(); }

private:
    std::string m_strMessage;
};

// A read met the end of the stream.
class CbvEndOfStreamException : public CbvStreamException {};
