#include "sensors/output/com_port_output.h"

namespace sensors::output {

ComPortTableOutput::ComPortTableOutput(sensors::SerialPortTable& table) : table_(table) {
    for (int i = 0; i < kSerialPortCount; ++i) ports_[i] = std::make_unique<ComPortOutput>(table_[i]);
}

OutputPort* ComPortTableOutput::Port(int index) {
    if (index < 0 || index >= kSerialPortCount) return nullptr;
    return ports_[index].get();
}

}  // namespace sensors::output
