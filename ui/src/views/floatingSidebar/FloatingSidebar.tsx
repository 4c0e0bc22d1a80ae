export { default } from '../companion/FloatingSidebar';
