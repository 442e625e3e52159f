// Every figure library's classes: those up to the graphs, then the
// statistics figures', registered by name for reading and by type id for
// the factory.
#include "editors/figure/figure_store.h"
#include "editors/figure/statistics/box_plot.h"
#include "editors/figure/statistics/frequency_table.h"
#include "editors/figure/statistics/histogram.h"
#include "editors/figure/statistics/scatter_diagram.h"

namespace {

template <class T>
void add(int type_id = T::kTypeId) {
    zm_register_class(T::klass);
    zm_register_type(type_id, []() -> ZmObject* { return new T; });
}

}  // namespace

void figure_register_all() {
    zm_register_graph_classes();
    zm_register_class(ZpStatisticsData::klass);
    add<ZmStatisticsData>();
    add<ZmFrequencyTable>();
    add<ZmHistogram>();
    zm_register_class(ZmHistgramBarGraph::klass);
    zm_register_class(ZmHistgramLineGraph::klass);
    add<ZmBoxAndWhiskerPlot>();
    zm_register_class(ZmBoxAndWhiskerPlotGraph::klass);
    add<ZmScatterDiagram>();
    add<ZmStatisticsNumericString>(ZmStatisticsNumericString::kFactoryId);
}
