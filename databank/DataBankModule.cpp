/*
 * Registers the data bank's types with the engine's type registry, each under its fully qualified
 * C++ name. RegisterDataBankModule fetches the module and adds the types to it, handing each value
 * type to AddValueType, which adds four related entries at once. The names are plain strings
 * written by hand beside the template arguments, so type and string have to be changed together.
 */
#include "databank/DataBankModule.h"

#include "databank/DataBankProxy.h"
#include "databank/assets/BoolScriptableData.h"
#include "databank/assets/FloatScriptableData.h"
#include "databank/assets/IntScriptableData.h"
#include "databank/assets/QuaternionScriptableData.h"
#include "databank/assets/ScriptableEvent.h"
#include "databank/assets/StringScriptableData.h"
#include "databank/assets/Vector2ScriptableData.h"
#include "databank/assets/Vector3ScriptableData.h"
#include "databank/listeners/BoolScriptableDataListener.h"
#include "databank/listeners/EventListener.h"
#include "databank/listeners/FloatScriptableDataListener.h"
#include "databank/listeners/IntScriptableDataListener.h"
#include "databank/listeners/QuaternionScriptableDataListener.h"
#include "databank/listeners/ScriptableEventListener.h"
#include "databank/listeners/StringScriptableDataListener.h"
#include "databank/listeners/TextDataLink.h"
#include "databank/listeners/Vector2ScriptableDataListener.h"
#include "databank/listeners/Vector3ScriptableDataListener.h"
#include "engine/reflect/TypeRegistry.h"

namespace OrvoGames::Internal::DataBank {

namespace {

// Together these pick the module that Module looks up or creates.
constexpr const char* kModule = "OrvoGames.Internal";
constexpr const char* kVersion = "1.0.0";

// A data leaf with its generic base and its listener pair, all under their full names.
template <class Data, class Listener, class Value>
void AddValueType(engine::CodeModule& m, const std::string& leaf, const std::string& value) {
    // The leaf forms the concrete class names and the value fills the template brackets. With
    // "Int" and "int" the four entries end in ScriptableData<int>, IntScriptableData,
    // ScriptableDataListener<int> and IntScriptableDataListener. Swapping the two strings would
    // still compile but register wrong names.
    const std::string ns = "OrvoGames::Internal::DataBank::";
    m.Add<ScriptableData<Value>>(ns + "ScriptableData<" + value + ">");
    m.Add<Data>(ns + leaf + "ScriptableData");
    m.Add<ScriptableDataListener<Value>>(ns + "ScriptableDataListener<" + value + ">");
    m.Add<Listener>(ns + leaf + "ScriptableDataListener");
}

}  // namespace

void RegisterDataBankModule() {
    // Module returns the existing module when another package made it first; adding a type twice
    // keeps its first place, so this stays safe to call again.
    engine::CodeModule& m =
        engine::TypeRegistry::Instance().Module(kModule, kVersion);
    m.Add<ReferenceBase>("OrvoGames::Internal::DataBank::ReferenceBase");
    // The form with default template arguments is registered without brackets, which keeps it
    // apart from the ScriptableData<int> style of entry added below.
    m.Add<ScriptableData<>>("OrvoGames::Internal::DataBank::ScriptableData");
    AddValueType<IntScriptableData, IntScriptableDataListener, int>(m, "Int", "int");
    AddValueType<BoolScriptableData, BoolScriptableDataListener, bool>(m, "Bool", "bool");
    AddValueType<FloatScriptableData, FloatScriptableDataListener, float>(m, "Float", "float");
    // The value name is spelled with its namespace, as for the engine types below, so the entry
    // reads ScriptableData<std::string>.
    AddValueType<StringScriptableData, StringScriptableDataListener, std::string>(m, "String",
                                                                                  "std::string");
    AddValueType<Vector2ScriptableData, Vector2ScriptableDataListener, engine::Vector2>(
        m, "Vector2", "engine::Vector2");
    AddValueType<Vector3ScriptableData, Vector3ScriptableDataListener, engine::Vector3>(
        m, "Vector3", "engine::Vector3");
    AddValueType<QuaternionScriptableData, QuaternionScriptableDataListener, engine::Quaternion>(
        m, "Quaternion", "engine::Quaternion");
    m.Add<BaseScriptableEvent>("OrvoGames::Internal::DataBank::BaseScriptableEvent");
    // As with ScriptableData<>, the default form goes in under the bare name.
    m.Add<ScriptableEvent<>>("OrvoGames::Internal::DataBank::ScriptableEvent");
    m.Add<ScriptableEventListener>("OrvoGames::Internal::DataBank::ScriptableEventListener");
    m.Add<EventAccessor>("OrvoGames::Internal::DataBank::EventAccessor");
    m.Add<EventListener>("OrvoGames::Internal::DataBank::EventListener");
    m.Add<TextDataLink>("OrvoGames::Internal::DataBank::TextDataLink");
    // The singleton base is an instantiated template too, so its name carries the full name of its
    // argument inside the brackets. It sits in the Utilities namespace, not in DataBank like the
    // other entries.
    m.Add<Utilities::Singleton<DataBankProxy>>(
        "OrvoGames::Internal::Utilities::Singleton<OrvoGames::Internal::DataBank::DataBankProxy>");
    m.Add<DataBankProxy>("OrvoGames::Internal::DataBank::DataBankProxy");
}

}  // namespace OrvoGames::Internal::DataBank
