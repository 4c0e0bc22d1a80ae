import { onDemandModule } from '../../utils/onDemandModule';

// The chart library, fetched the first time a chart is shown.
export const chartLibrary = onDemandModule(() => import('recharts'), 'Failed to load the chart library:');
