export { default } from '../companion/FloatingIcon';
