#pragma once
// A fixture that builds the game's type registry for one test and takes it
// down again with every descriptor and type record, and the text of an
// object of a registered type.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/QvnProperties.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/ReflectionSupport.h"

// The content of a file of tests/fixtures.
inline std::string ReadFixture(const char* name)
{
    std::ifstream in(std::string(QV_TEST_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RegistryTest : public ReflectionTest
{
protected:
    void SetUp() override
    {
        m_pRegistry = new CQvnProperties;
        m_pRegistry->m_tObjectPropertyValue.CreatePerType();
    }

    void TearDown() override
    {
        delete m_pRegistry;
        m_pRegistry = nullptr;
        ReflectionTest::TearDown();
    }

    // A new object of the type, read from the text as its object file would be.
    CQvEGenericObject* ReadObject(int type, const std::string& text)
    {
        CQvEObjectDesc* record = CQvEObjectDesc::GetType(type);
        CQvEGenericObject* object = record ? record->m_pFactory() : nullptr;
        if (object)
            ReadText(*record, text, object);
        return object;
    }

    // The object's structure as an object file holds it.
    static std::string WriteObject(const CQvEGenericObject* object, int type)
    {
        return WriteText(*CQvEObjectDesc::GetType(type), object);
    }

    CQvnProperties* m_pRegistry = nullptr;
};
