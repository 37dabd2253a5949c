#include "import/point_transform.h"

#include "import/messages.h"

bool make_transform(const ImportSettings& /*settings*/, const ColumnMap& map,
                    std::unique_ptr<PointTransform>& transform, std::string& refusal) {
  transform.reset();
  if (map.latitude >= 0) {
    refusal = message(MessageId::degrees_refused);
    return false;
  }
  return true;
}
